#pragma once

#include "net/Net.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The handlers one screen has registered with Net, so that the screen writes one list and
// never a second one that must match it.
//
// Handler lifetime. Net keeps a handler until someone removes it: a screen that forgets one
// keeps receiving after it has left, through a `this` that may be gone. So each screen,
// window, panel and room owns one NetHandlers and registers only through it; the object
// remembers every (id pair, name) it entered and removes them all when the screen clears it
// or when it is destroyed. Three lifetimes are in use:
// - While shown: added where the screen starts to show (a scene's or window's onEnter, a
//   lobby panel's creation, a tile's creation and every re-entry) and cleared in its onExit.
//   Every room works this way: Room adds its room-wide handlers on entering, the game scene
//   adds its own right after Room::onEnter, and Room::onExit clears both, so no game scene
//   writes a removal.
// - Per request: added just before the request is sent and removed by its reply with
//   remove(); onExit clears it as well, for a reply that never came. The login steps keep
//   theirs until the login scene leaves.
// - Per session: MainLogic's heartbeat reply, added at the gate login and cleared when the
//   gate closes.
// Clearing in onExit, not only on destruction, matters: a left scene or panel may be kept
// alive (the login scene is reused, panels are held by their lobby) and must not go on
// receiving. Adding the same (id pair, name) twice replaces the handler, as in Net, and is
// remembered once. Names are the receiving class and method ("Room::onMsgPlayerJoin"); at
// most one live object of a class registers a name, so one owner's removal never takes
// another object's handler.
//
// A handler method takes the header alone, or the header and the parsed body: by reference
// when it has nothing to do with a body that does not parse, by pointer (null then) when it
// reads the header's code first and the body only on success, as reply handlers do.
class NetHandlers {
public:
    // One row of a screen's registration table; calling through the member pointer keeps the
    // binding virtual, so a subclass's override is what runs.
    template <class Owner>
    class Entry {
    public:
        Entry(std::uint16_t id1, std::uint16_t id2, const char* name, void (Owner::*method)(const tagNetPacketHead*))
            : id1(id1), id2(id2), name(name), _bind(&bindHeaderOnly) {
            keep(method);
        }

        template <class Message>
        Entry(std::uint16_t id1, std::uint16_t id2, const char* name,
              void (Owner::*method)(const tagNetPacketHead*, const Message&))
            : id1(id1), id2(id2), name(name), type(&Message::default_instance()), _bind(&bindParsed<Message>) {
            keep(method);
        }

        template <class Message>
        Entry(std::uint16_t id1, std::uint16_t id2, const char* name,
              void (Owner::*method)(const tagNetPacketHead*, const Message*))
            : id1(id1), id2(id2), name(name), type(&Message::default_instance()), _bind(&bindOptional<Message>) {
            keep(method);
        }

        Net::BodyHandler bind(Owner* owner) const { return _bind(owner, _method); }

        std::uint16_t id1;
        std::uint16_t id2;
        const char* name;
        // Null for a handler that reads the header only.
        const google::protobuf::Message* type = nullptr;

    private:
        // The method's bytes; its binder, made for its type, reads them back as that type.
        using Method = std::array<unsigned char, sizeof(void (Owner::*)())>;
        using Binder = Net::BodyHandler (*)(Owner*, const Method&);

        template <class Pointer>
        void keep(Pointer method) {
            static_assert(sizeof(Pointer) == sizeof(Method));
            std::memcpy(_method.data(), &method, sizeof method);
        }
        template <class Pointer>
        static Pointer restore(const Method& bytes) {
            Pointer method;
            std::memcpy(&method, bytes.data(), sizeof method);
            return method;
        }

        static Net::BodyHandler bindHeaderOnly(Owner* owner, const Method& bytes) {
            auto method = restore<void (Owner::*)(const tagNetPacketHead*)>(bytes);
            return [owner, method](const tagNetPacketHead* head, const google::protobuf::Message*) {
                (owner->*method)(head);
            };
        }
        template <class Message>
        static Net::BodyHandler bindParsed(Owner* owner, const Method& bytes) {
            auto method = restore<void (Owner::*)(const tagNetPacketHead*, const Message&)>(bytes);
            return [owner, method](const tagNetPacketHead* head, const google::protobuf::Message* body) {
                if (body)
                    (owner->*method)(head, static_cast<const Message&>(*body));
            };
        }
        template <class Message>
        static Net::BodyHandler bindOptional(Owner* owner, const Method& bytes) {
            auto method = restore<void (Owner::*)(const tagNetPacketHead*, const Message*)>(bytes);
            return [owner, method](const tagNetPacketHead* head, const google::protobuf::Message* body) {
                (owner->*method)(head, static_cast<const Message*>(body));
            };
        }

        Method _method{};
        Binder _bind;
    };

    NetHandlers() = default;
    ~NetHandlers() { clear(); }
    NetHandlers(const NetHandlers&) = delete;
    NetHandlers& operator=(const NetHandlers&) = delete;

    void add(std::uint16_t id1, std::uint16_t id2, const std::string& name, Net::Handler handler);
    // `type` as in Net::reg: null for a handler of the header only.
    void add(std::uint16_t id1, std::uint16_t id2, const std::string& name, const google::protobuf::Message* type,
             Net::BodyHandler handler);

    template <class Owner>
    void add(Owner* owner, const Entry<Owner>& entry) {
        add(entry.id1, entry.id2, entry.name, entry.type, entry.bind(owner));
    }

    template <class Owner, std::size_t N>
    void add(Owner* owner, const Entry<Owner> (&table)[N]) {
        for (const Entry<Owner>& entry : table)
            add(owner, entry);
    }

    // Removes what this owner registered on the id pair; nothing when it registered none.
    void remove(std::uint16_t id1, std::uint16_t id2);
    void clear();

    bool empty() const { return _registered.empty(); }
    std::size_t size() const { return _registered.size(); }

private:
    struct Registered {
        std::uint16_t id1;
        std::uint16_t id2;
        std::string name;
    };

    void remember(std::uint16_t id1, std::uint16_t id2, const std::string& name);

    std::vector<Registered> _registered;
};
