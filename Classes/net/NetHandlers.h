#pragma once

#include "net/Net.h"

#include <cstddef>
#include <cstdint>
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
class NetHandlers {
public:
    // One row of a screen's registration table; calling through the member pointer keeps the
    // binding virtual, so a subclass's override is what runs.
    template <class Owner>
    struct Entry {
        std::uint16_t id1;
        std::uint16_t id2;
        const char* name;
        void (Owner::*method)(const tagNetPacketHead*);
    };

    NetHandlers() = default;
    ~NetHandlers() { clear(); }
    NetHandlers(const NetHandlers&) = delete;
    NetHandlers& operator=(const NetHandlers&) = delete;

    void add(std::uint16_t id1, std::uint16_t id2, const std::string& name, Net::Handler handler);

    template <class Owner>
    void add(Owner* owner, const Entry<Owner>& entry) {
        auto method = entry.method;
        add(entry.id1, entry.id2, entry.name,
            [owner, method](const tagNetPacketHead* head) { (owner->*method)(head); });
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

    std::vector<Registered> _registered;
};
