/*
 * Keeps the login and gate sockets and carries packets between them and named handlers. Both
 * sockets report to this one delegate, which tells them apart by address; a closed socket is
 * dropped and the next connect makes a new one. An incoming packet is checked against its header,
 * given to the pre-handler of its id pair, then walked through the handlers registered for that
 * pair, with one cache of parsed bodies for both stages. Handlers may change the registry during a
 * walk, so a removal then only marks the entry and the last walk of that key sweeps it out.
 */
#include "net/Net.h"

#include "core/Config.h"
#include "core/MainLogic.h"
#include "core/UserInfo.h"
#include "net/PacketBody.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <optional>

Net& Net::instance() {
    // Never destroyed: connections and handlers live until the process ends.
    static Net* net = new Net();
    return *net;
}

// ---- connections ----

void Net::connectLogin() {
    const Config& config = Config::instance();
    connect(_login, config.val("ServerIP") + ":" + config.val("ServerPort"));
}

void Net::connectGate(const std::string& address) { connect(_gate, address); }

void Net::connect(engine::RefPtr<engine::WebSocket>& connection, const std::string& address) {
    if (!connection) {
        connection = engine::WebSocket::create();
        connection->setDelegate(this);
    }
    // An open connection is left alone even when `address` differs, so moving to another gate
    // means closing the old one first.
    if (connection->getState() != engine::WebSocket::State::Open)
        connection->open(address);
}

void Net::closeLogin() { close(_login); }
void Net::closeGate() { close(_gate); }

void Net::close(engine::RefPtr<engine::WebSocket>& connection) {
    // Closing runs onClose, which clears the member; hold the socket until then.
    engine::RefPtr<engine::WebSocket> socket = connection;
    if (socket)
        socket->close();
}

bool Net::isGateOpen() const { return _gate && _gate->getState() == engine::WebSocket::State::Open; }

void Net::onOpen(engine::WebSocket& socket) {
    if (&socket == _login.get() && _events.loginOpened)
        _events.loginOpened();
    if (&socket == _gate.get() && _events.gateOpened)
        _events.gateOpened();
}

// The event does not say which connection failed, and the members stay set until onClose.
void Net::onError(engine::WebSocket&, engine::WebSocket::ErrorCode error) {
    if (_events.failed)
        _events.failed(error);
}

void Net::onClose(engine::WebSocket& socket) {
    if (&socket == _login.get()) {
        _login.reset();
        return;
    }
    if (&socket == _gate.get())
        onGateClosed();
}

void Net::onGateClosed() {
    // Cleared first, so that isGateOpen() is already false and gate sends are dropped during the
    // steps below. The gateLost event comes last, after the player data has been reset.
    _gate.reset();
    me->reset();
    MainLogic::instance().onDisconnect();
    if (_events.gateLost)
        _events.gateLost();
}

// ---- sending ----

void Net::send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const google::protobuf::Message* message) {
    engine::WebSocket* connection = id1 == 1 ? _login.get() : _gate.get();
    if (!connection || connection->getState() != engine::WebSocket::State::Open)
        return;

    const size_t bodySize = message ? message->ByteSizeLong() : 0;
    assert(bodySize <= 0xffff && "a packet body is at most 65535 bytes");
    // The length field has 16 bits: a body of 65536 bytes would be announced as 0 and fail a size
    // check like the one in receive(). With assertions compiled out, the packet is dropped here.
    if (bodySize > 0xffff)
        return;

    // A 20-byte body makes a 28-byte packet with length 20; with no message the packet is the
    // 8-byte header alone.
    std::vector<std::uint8_t> packet(sizeof(tagNetPacketHead) + bodySize);
    const tagNetPacketHead head{id1, id2, code, static_cast<std::uint16_t>(bodySize)};
    std::memcpy(packet.data(), &head, sizeof head);
    // Required fields a sender leaves unset are the receiver's business, as on every peer.
    if (message)
        message->SerializePartialToArray(packet.data() + sizeof head, static_cast<int>(bodySize));
    connection->send(std::move(packet));
}

// ---- registry ----

Net::Binding Net::headerOnly(Handler handler) {
    // A lambda wrapped around an empty function would itself test as non-empty, so the empty
    // Binding is returned instead.
    if (!handler)
        return {};
    return {nullptr, [handler = std::move(handler)](const tagNetPacketHead* head, const google::protobuf::Message*) {
                handler(head);
            }};
}

void Net::reg(std::uint16_t id1, std::uint16_t id2, const std::string& name, Handler handler) {
    enter(netKey(id1, id2), name, headerOnly(std::move(handler)));
}

void Net::reg(std::uint16_t id1, std::uint16_t id2, const std::string& name, const google::protobuf::Message* type,
              BodyHandler handler) {
    enter(netKey(id1, id2), name, {type, std::move(handler)});
}

// A name is live at most once per key. Outside a dispatch a known name keeps its place and gets
// the new binding. During one, the old entry is marked and the new one goes to the end: if A of
// [A, B] registers itself again while running, the list becomes [A removed, B, A], this packet
// still runs B, and the new A starts with the next packet.
void Net::enter(std::uint32_t key, const std::string& name, Binding binding) {
    HandlerList& list = _registry[key];
    if (Registered* known = findLive(list, name)) {
        if (list.dispatching == 0) {
            known->binding = std::move(binding);
            return;
        }
        // It may be the handler that is running: kept whole until the dispatch ends.
        known->removed = true;
        list.hasRemoved = true;
    }
    list.handlers.push_back({name, std::move(binding)});
}

// Marked entries are passed over, since a replaced one may still stand in the list under the same
// name.
Net::Registered* Net::findLive(HandlerList& list, const std::string& name) {
    for (Registered& entry : list.handlers)
        if (!entry.removed && entry.name == name)
            return &entry;
    return nullptr;
}

void Net::unReg(std::uint16_t id1, std::uint16_t id2, const std::string& name) {
    const std::uint32_t key = netKey(id1, id2);
    // Looked up with find, because operator[] would leave an empty list behind for an unknown key.
    auto found = _registry.find(key);
    if (found == _registry.end())
        return;
    Registered* entry = findLive(found->second, name);
    if (!entry)
        return;
    entry->removed = true;
    found->second.hasRemoved = true;
    if (found->second.dispatching == 0)
        dropRemoved(key, found->second);
}

// Call it only when no walk of this key is running. It may erase the key and `list` with it, so
// the callers touch neither afterwards.
void Net::dropRemoved(std::uint32_t key, HandlerList& list) {
    if (!list.hasRemoved)
        return;
    std::erase_if(list.handlers, [](const Registered& entry) { return entry.removed; });
    list.hasRemoved = false;
    if (list.handlers.empty())
        _registry.erase(key);
}

size_t Net::handlerCount(std::uint16_t id1, std::uint16_t id2) const {
    auto found = _registry.find(netKey(id1, id2));
    if (found == _registry.end())
        return 0;
    const auto& handlers = found->second.handlers;
    return static_cast<size_t>(
        std::count_if(handlers.begin(), handlers.end(), [](const Registered& entry) { return !entry.removed; }));
}

// A key whose handlers were all removed during its own dispatch is still in the map, but does not
// count.
size_t Net::keyCount() const {
    return static_cast<size_t>(std::count_if(_registry.begin(), _registry.end(), [](const auto& key) {
        const auto& handlers = key.second.handlers;
        return std::any_of(handlers.begin(), handlers.end(), [](const Registered& entry) { return !entry.removed; });
    }));
}

std::vector<std::string> Net::handlerNames() const {
    std::vector<std::string> names;
    for (const auto& [key, list] : _registry)
        for (const Registered& entry : list.handlers)
            if (!entry.removed)
                names.push_back(entry.name);
    return names;
}

void Net::setPreHandler(std::uint16_t id1, std::uint16_t id2, Handler handler) {
    if (handler) {
        _preHandlers[netKey(id1, id2)] = headerOnly(std::move(handler));
    } else {
        _preHandlers.erase(netKey(id1, id2));
    }
}

void Net::setPreHandler(std::uint16_t id1, std::uint16_t id2, const google::protobuf::Message* type,
                        BodyHandler handler) {
    if (handler) {
        _preHandlers[netKey(id1, id2)] = {type, std::move(handler)};
    } else {
        _preHandlers.erase(netKey(id1, id2));
    }
}

// ---- receiving ----

// The body of the packet under way, parsed at most once for each message type asked for.
// Nearly every id pair has one type; a second one goes to the overflow list. The messages live
// in an arena that starts in a block on the stack, so that a packet's strings and nested
// messages cost no allocation of their own, and all of them go at once with the packet.
class Net::ParsedBodies {
public:
    explicit ParsedBodies(const tagNetPacketHead* head) : _head(head) {}

    // Null for no type, and for a body that does not parse as it.
    const google::protobuf::Message* as(const google::protobuf::Message* type) {
        if (!type)
            return nullptr;
        // Types are compared by pointer, which works because default_instance() returns one
        // address per message class. A different pointer to the same type would only cost a second
        // parse.
        if (_first.type == type || !_first.type)
            return parsed(_first, type);
        for (Parsed& other : _others)
            if (other.type == type)
                return parsed(other, type);
        // Growing the vector may move the slots, but the messages stay where they are in the
        // arena.
        return parsed(_others.emplace_back(), type);
    }

private:
    struct Parsed {
        const google::protobuf::Message* type = nullptr;
        google::protobuf::Message* message = nullptr;
        bool valid = false;
    };

    const google::protobuf::Message* parsed(Parsed& slot, const google::protobuf::Message* type) {
        // The type is set before parsing and marks the slot as tried, so a body that failed is not
        // parsed again for the next handler.
        if (!slot.type) {
            slot.type = type;
            slot.message = type->New(&arena());
            slot.valid = parseBody(_head, *slot.message);
        }
        return slot.valid ? slot.message : nullptr;
    }

    google::protobuf::Arena& arena() {
        if (!_arena) {
            google::protobuf::ArenaOptions options;
            options.initial_block = _block.data();
            options.initial_block_size = _block.size();
            _arena.emplace(options);
        }
        return *_arena;
    }

    const tagNetPacketHead* _head;
    Parsed _first;
    std::vector<Parsed> _others;
    // Declared before _arena: members are destroyed in reverse order, so the arena goes before the
    // block it works in. Larger bodies make the arena allocate further blocks.
    alignas(std::max_align_t) std::array<char, 2048> _block;
    // Made on the first parse: most packets are read by their header only.
    std::optional<google::protobuf::Arena> _arena;
};

void Net::onMessage(engine::WebSocket&, std::span<const std::uint8_t> data, bool isBinary) {
    if (isBinary)
        receive(data);
}

void Net::receive(std::span<const std::uint8_t> message) {
    if (message.size() < sizeof(tagNetPacketHead))
        return;
    tagNetPacketHead head;
    std::memcpy(&head, message.data(), sizeof head);
    // One message holds exactly one packet: with length 20 it must be 28 bytes, and both cut-off
    // and trailing data get it dropped.
    if (message.size() != sizeof head + head.length)
        return;

    // Handlers read the body right after the header they are given.
    const auto* packet = reinterpret_cast<const tagNetPacketHead*>(message.data());
    const std::uint32_t key = netKey(head.id1, head.id2);
    ParsedBodies bodies(packet);
    // The pre-handler runs before the registry is looked up, so registered handlers see the data
    // it updated, and handlers it adds or removes already count for this packet.
    if (auto pre = _preHandlers.find(key); pre != _preHandlers.end())
        pre->second.handler(packet, bodies.as(pre->second.type));
    dispatch(key, packet, bodies);
}

void Net::dispatch(std::uint32_t key, const tagNetPacketHead* head, ParsedBodies& bodies) {
    auto found = _registry.find(key);
    if (found == _registry.end())
        return;
    // The list outlives the walk: a key emptied meanwhile goes only when its last walk ends.
    HandlerList& list = found->second;
    // Fixed before the walk, so that handlers added during it wait for the next packet. The walk
    // goes by index because adding to a deque invalidates its iterators, though not references to
    // its entries.
    const size_t count = list.handlers.size();
    // A count and not a flag, since a handler may cause the same key to be dispatched again; only
    // the outermost walk may drop entries.
    ++list.dispatching;
    for (size_t i = 0; i < count; ++i) {
        const Registered& entry = list.handlers[i];
        if (!entry.removed)
            entry.binding.handler(head, bodies.as(entry.binding.type));
    }
    if (--list.dispatching == 0)
        dropRemoved(key, list);
}
