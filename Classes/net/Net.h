#pragma once

#include "net/NetPacketHead.h"

#include "engine/network/WebSocket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace google::protobuf {
class Message;
}

// The client's two server connections (login and gate), packet framing, and the registry of
// named handlers per id pair. Everything runs on the main thread.
//
// A handler either reads only the header, or declares the message type of the body it reads:
// the body is then parsed once per packet, when the first of them asks for it, and the same
// message is handed to the pre-handler and to every handler that declared that type. A body handler gets
// null for a body that does not parse; NetHandlers' rows and PreHandlers turn that into "not
// called" for those that take the message by reference.
class Net : public engine::WebSocket::Delegate {
public:
    using Handler = std::function<void(const tagNetPacketHead*)>;
    using BodyHandler = std::function<void(const tagNetPacketHead*, const google::protobuf::Message* body)>;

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

    // A handler may register and unregister handlers of any key while it runs: one removed
    // before its turn is not called, one added waits for the next packet.
    void reg(std::uint16_t id1, std::uint16_t id2, const std::string& name, Handler handler);
    // `type` is any message of the body's type, usually its default instance; null reads the
    // header only and hands the handler no body.
    void reg(std::uint16_t id1, std::uint16_t id2, const std::string& name, const google::protobuf::Message* type,
             BodyHandler handler);
    void unReg(std::uint16_t id1, std::uint16_t id2, const std::string& name);
    size_t handlerCount(std::uint16_t id1, std::uint16_t id2) const;
    size_t keyCount() const;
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
    void setPreHandler(std::uint16_t id1, std::uint16_t id2, Handler handler);
    void setPreHandler(std::uint16_t id1, std::uint16_t id2, const google::protobuf::Message* type,
                       BodyHandler handler);
    size_t preHandlerCount() const { return _preHandlers.size(); }

private:
    Net() = default;

    void onOpen(engine::WebSocket& socket) override;
    void onMessage(engine::WebSocket& socket, std::span<const std::uint8_t> data, bool isBinary) override;
    void onError(engine::WebSocket& socket, engine::WebSocket::ErrorCode error) override;
    void onClose(engine::WebSocket& socket) override;

    class ParsedBodies;

    // A null type reads the header only.
    struct Binding {
        const google::protobuf::Message* type = nullptr;
        BodyHandler handler;
    };
    struct Registered {
        std::string name;
        Binding binding;
        // Removed while its key was being dispatched; dropped once that dispatch ends.
        bool removed = false;
    };
    // The handlers of one id pair in the order registered. A deque, so that adding one while
    // the list is being walked moves none of the others, the running one included.
    struct HandlerList {
        std::deque<Registered> handlers;
        int dispatching = 0;
        bool hasRemoved = false;
    };

    void connect(engine::RefPtr<engine::WebSocket>& connection, const std::string& address);
    static void close(engine::RefPtr<engine::WebSocket>& connection);
    static Binding headerOnly(Handler handler);
    void enter(std::uint32_t key, const std::string& name, Binding binding);
    static Registered* findLive(HandlerList& list, const std::string& name);
    void dispatch(std::uint32_t key, const tagNetPacketHead* head, ParsedBodies& bodies);
    void dropRemoved(std::uint32_t key, HandlerList& list);
    void onGateClosed();

    engine::RefPtr<engine::WebSocket> _login;
    engine::RefPtr<engine::WebSocket> _gate;
    std::unordered_map<std::uint32_t, HandlerList> _registry;
    std::unordered_map<std::uint32_t, Binding> _preHandlers;
    ConnectionEvents _events;
};
