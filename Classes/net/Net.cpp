#include "net/Net.h"

#include "core/Config.h"
#include "core/MainLogic.h"
#include "core/UserInfo.h"

#include <google/protobuf/message.h>

#include <cassert>
#include <cstring>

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
    if (bodySize > 0xffff)
        return;

    std::vector<std::uint8_t> packet(sizeof(tagNetPacketHead) + bodySize);
    const tagNetPacketHead head{id1, id2, code, static_cast<std::uint16_t>(bodySize)};
    std::memcpy(packet.data(), &head, sizeof head);
    // Required fields a sender leaves unset are the receiver's business, as on every peer.
    if (message)
        message->SerializePartialToArray(packet.data() + sizeof head, static_cast<int>(bodySize));
    connection->send(std::move(packet));
}

// ---- registry ----

void Net::reg(std::uint16_t id1, std::uint16_t id2, const std::string& name, Handler handler) {
    _registry[netKey(id1, id2)][name] = std::move(handler);
}

void Net::unReg(std::uint16_t id1, std::uint16_t id2, const std::string& name) {
    auto entry = _registry.find(netKey(id1, id2));
    if (entry == _registry.end())
        return;
    entry->second.erase(name);
    if (entry->second.empty())
        _registry.erase(entry);
}

size_t Net::handlerCount(std::uint16_t id1, std::uint16_t id2) const {
    auto entry = _registry.find(netKey(id1, id2));
    return entry == _registry.end() ? 0 : entry->second.size();
}

std::vector<std::string> Net::handlerNames() const {
    std::vector<std::string> names;
    for (const auto& [key, handlers] : _registry)
        for (const auto& [name, handler] : handlers)
            names.push_back(name);
    return names;
}

void Net::setPreHandler(std::uint16_t id1, std::uint16_t id2, PreHandler handler) {
    if (handler) {
        _preHandlers[netKey(id1, id2)] = handler;
    } else {
        _preHandlers.erase(netKey(id1, id2));
    }
}

// ---- receiving ----

void Net::onMessage(engine::WebSocket&, std::span<const std::uint8_t> data, bool isBinary) {
    if (isBinary)
        receive(data);
}

void Net::receive(std::span<const std::uint8_t> message) {
    if (message.size() < sizeof(tagNetPacketHead))
        return;
    tagNetPacketHead head;
    std::memcpy(&head, message.data(), sizeof head);
    if (message.size() != sizeof head + head.length)
        return;

    // Handlers read the body right after the header they are given.
    const auto* packet = reinterpret_cast<const tagNetPacketHead*>(message.data());
    const std::uint32_t key = netKey(head.id1, head.id2);
    if (auto pre = _preHandlers.find(key); pre != _preHandlers.end())
        pre->second(packet);
    dispatch(key, packet);
}

void Net::dispatch(std::uint32_t key, const tagNetPacketHead* head) {
    auto entry = _registry.find(key);
    if (entry == _registry.end())
        return;
    // Copies, so handlers may register and unregister freely; the list is reused, and a
    // dispatch nested inside a handler takes a fresh one.
    std::vector<Handler> list;
    list.swap(_dispatchList);
    list.clear();
    for (const auto& [name, handler] : entry->second)
        list.push_back(handler);
    for (const Handler& handler : list)
        handler(head);
    list.clear();
    if (_dispatchList.capacity() < list.capacity())
        _dispatchList.swap(list);
}
