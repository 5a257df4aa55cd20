#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WebSocketChannel;
class WebSocketUrl;

// A client connection to a WebSocket server. Transports may run on threads of their own, but
// every event reaches the delegate on the main thread through the director's task queue, so
// nothing on the client side locks. However a connection ends (refused, timed out, lost,
// closed by either side) it ends with exactly one onClose, and a failure reports onError just
// before it. A closed socket may be opened again.
class WebSocket : public Ref {
public:
    enum class State { Connecting, Open, Closing, Closed };
    enum class ErrorCode {
        ConnectionFailure, // no server, refused, upgrade refused, or a certificate that does not check out
        TimeOut,           // connecting and the handshakes took longer than allowed
        MessageTooLarge,   // the peer sent more than kMaxIncomingMessage in one message
        Unknown,           // the connection broke after it had opened
    };

    // Incoming messages above this size are refused: a packet header and the largest body.
    static constexpr std::size_t kMaxIncomingMessage = 8 + 65535;

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket& socket) {}
        // Text frames come with isBinary false; the data is only valid during the call.
        virtual void onMessage(WebSocket& socket, std::span<const std::uint8_t> data, bool isBinary) {}
        virtual void onError(WebSocket& socket, ErrorCode error) {}
        virtual void onClose(WebSocket& socket) {}
    };

    using Factory = std::function<RefPtr<WebSocket>()>;

    // A socket of the installed kind: the Beast client unless the platform or a test chose another.
    static RefPtr<WebSocket> create();
    // Main thread only. An empty factory brings the default back.
    static void setFactory(Factory factory);

    // Not owned: the delegate must outlive the socket or be replaced before it goes.
    void setDelegate(Delegate* delegate) { _delegate = delegate; }
    // Starts connecting to "ws://host[:port][/path]" or "wss://...". Only a closed socket
    // starts (false otherwise). A malformed address fails like an unreachable server: onError
    // with ConnectionFailure, in a later frame, never inside this call.
    bool open(const std::string& url);
    // One binary message; dropped (false) unless the socket is open.
    bool send(std::vector<std::uint8_t> message);
    // Synchronous: when it returns, onClose has run and nothing more arrives for this
    // connection. A peer that ignores the close handshake is waited for only a bounded time.
    // Does nothing on a socket that is already closing or closed.
    void close();

    State getState() const { return _state; }
    const std::string& getUrl() const { return _url; }

protected:
    WebSocket() = default;
    // Subclasses stop their transport in their own destructor: destroying an open socket closes
    // it, without events, since its delegate may be what is being destroyed.
    ~WebSocket() override;

    // The transport posts its events through `channel`, from any thread, after this returns.
    virtual void startTransport(const WebSocketUrl& url, std::shared_ptr<WebSocketChannel> channel) = 0;
    virtual void sendOnTransport(std::vector<std::uint8_t> message) = 0;
    // Ends the connection; returns when the transport will post nothing more.
    virtual void stopTransport() = 0;

private:
    friend class WebSocketChannel;

    void deliverOpen();
    void deliverMessage(std::span<const std::uint8_t> data, bool isBinary);
    void deliverError(ErrorCode error);
    void deliverClose();
    void endConnection();

    Delegate* _delegate = nullptr;
    State _state = State::Closed;
    std::string _url;
    std::shared_ptr<WebSocketChannel> _channel;
};

} // namespace engine
