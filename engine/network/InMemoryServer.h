#pragma once

#include "engine/network/WebSocket.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebSocketChannel;

// A fake WebSocket server for scene tests, standing in for every server address at once.
// While it exists, WebSocket::create() makes InMemoryWebSockets that connect to it; its
// destruction brings the default factory back and closes the connections it still has.
// Endpoints are addressed by the exact URL the client opens; each has at most one live
// connection: a new one replaces the earlier, which is closed. Whatever the server does reaches the client in a later frame,
// through the director's task queue, as with a real connection; what the client sends is
// visible here at once. Main thread only.
class InMemoryServer {
public:
    using Bytes = std::vector<std::uint8_t>;

    // How a new connection to an endpoint is answered.
    enum class Answer {
        Accept,
        Refuse,  // onError(ConnectionFailure), as for an address nobody listens on
        TimeOut, // onError(TimeOut)
        Hold,    // stays connecting until accept() or fail()
    };

    // Shared so that sockets outliving the test (a singleton's, say) find it gone, not dangling.
    static std::shared_ptr<InMemoryServer> install();
    ~InMemoryServer();
    InMemoryServer(const InMemoryServer&) = delete;
    InMemoryServer& operator=(const InMemoryServer&) = delete;

    // Unknown addresses refuse.
    void listen(const std::string& url, Answer answer = Answer::Accept);

    // On the endpoint's live connection; each does nothing when there is none.
    void accept(const std::string& url);
    void fail(const std::string& url, WebSocket::ErrorCode error);
    void close(const std::string& url);
    void sendBinary(const std::string& url, Bytes message);
    void sendText(const std::string& url, const std::string& text);

    // Accepted and not closed by either side.
    bool isConnected(const std::string& url) const;
    // Connections the client started to the address, answered or not.
    int attempts(const std::string& url) const;
    // The binary messages clients sent to the address since the last call, in order.
    std::vector<Bytes> takeReceived(const std::string& url);

private:
    friend class InMemoryWebSocket;

    struct Endpoint {
        Answer answer = Answer::Refuse;
        std::shared_ptr<WebSocketChannel> live;
        bool accepted = false;
        int attempts = 0;
        std::vector<Bytes> received;
    };

    InMemoryServer() = default;

    // The client's side, for InMemoryWebSocket.
    void connect(const std::string& url, std::shared_ptr<WebSocketChannel> channel);
    void receive(const WebSocketChannel& from, Bytes message);
    void disconnect(const WebSocketChannel& from);

    Endpoint* liveEndpoint(const std::string& url);
    Endpoint* endpointOf(const WebSocketChannel& channel);
    void end(Endpoint& endpoint);

    std::map<std::string, Endpoint> _endpoints;
};

} // namespace engine
