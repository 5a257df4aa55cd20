#pragma once

#include "net/NetPacketHead.h"

#include "engine/network/WebSocket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace google::protobuf {
class Message;
}

// The client's two server connections (login and gate), packet framing, and the registry of
// named handlers per id pair. Everything runs on the main thread.
class Net : public engine::WebSocket::Delegate {
public:
    using Handler = std::function<void(const tagNetPacketHead*)>;

    static Net& instance();

    void connectLogin();
    // `address` is "host:port" with the scheme the login server gave, e.g. "ws://10.0.0.1:7002".
    void connectGate(const std::string& address);
    void closeLogin();
    void closeGate();
    bool isGateOpen() const;

    // Group 1 goes to the login connection, every other group to the gate. Dropped silently
    // when that connection is not open.
    void send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
              const google::protobuf::Message* message = nullptr);

    void reg(std::uint16_t id1, std::uint16_t id2, const std::string& name, Handler handler);
    void unReg(std::uint16_t id1, std::uint16_t id2, const std::string& name);
    size_t handlerCount(std::uint16_t id1, std::uint16_t id2) const;
    size_t keyCount() const { return _registry.size(); }
    // Every registered name, once for each id pair it is registered under.
    std::vector<std::string> handlerNames() const;

    // The receive path of both connections: validation, the built-in pre-handler, dispatch.
    void receive(std::span<const std::uint8_t> message);

    // What the login flow does when a connection opens, fails or the gate is lost; installed
    // once at start-up so that this class does not depend on any screen.
    struct ConnectionEvents {
        std::function<void()> loginOpened;
        std::function<void()> gateOpened;
        std::function<void(engine::WebSocket::ErrorCode)> failed;
        std::function<void()> gateLost;
    };
    void setConnectionEvents(ConnectionEvents events) { _events = std::move(events); }

    // The pre-handlers of the message catalogue install themselves here at start-up; null removes one.
    using PreHandler = void (*)(const tagNetPacketHead*);
    void setPreHandler(std::uint16_t id1, std::uint16_t id2, PreHandler handler);
    size_t preHandlerCount() const { return _preHandlers.size(); }

private:
    Net() = default;

    void onOpen(engine::WebSocket& socket) override;
    void onMessage(engine::WebSocket& socket, std::span<const std::uint8_t> data, bool isBinary) override;
    void onError(engine::WebSocket& socket, engine::WebSocket::ErrorCode error) override;
    void onClose(engine::WebSocket& socket) override;

    void connect(engine::RefPtr<engine::WebSocket>& connection, const std::string& address);
    static void close(engine::RefPtr<engine::WebSocket>& connection);
    void dispatch(std::uint32_t key, const tagNetPacketHead* head);
    void onGateClosed();

    engine::RefPtr<engine::WebSocket> _login;
    engine::RefPtr<engine::WebSocket> _gate;
    std::map<std::uint32_t, std::unordered_map<std::string, Handler>> _registry;
    std::unordered_map<std::uint32_t, PreHandler> _preHandlers;
    std::vector<Handler> _dispatchList;
    ConnectionEvents _events;
};
