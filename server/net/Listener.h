#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace server {

class ConnectionHandler;

// Accepts WebSocket connections on one address and port and reports them to a handler. All of
// the server's Beast code lives behind this class, which keeps its slow compile in one file.
//
// Threads. Accepting, handshakes, framing, reading and writing run on `network`, which several
// threads run: the acceptor and each connection on a strand of their own. What the handler hears
// (open, message, close) is posted to `game`, the one thread of the game, in each connection's
// order; what the game asks of a connection (send, close, admit) is posted to its strand. So the
// services never see another thread, and a slow request never holds up another socket.
class Listener {
public:
    struct Settings {
        // Names the connections in the log ("login", "gate").
        std::string name;
        std::string address;
        std::uint16_t port = 0;
        // A logged-in connection that sends nothing for this long is closed.
        std::chrono::steady_clock::duration idleTimeout = std::chrono::seconds(60);
        // A connection not admitted (logged in) this long after it was accepted is closed; what it
        // sends meanwhile does not put this off.
        std::chrono::steady_clock::duration loginDeadline = std::chrono::seconds(5);
        // Connections held at once, handshakes included, overall and from one address; one more
        // is closed as soon as it is accepted.
        std::size_t maxConnections = 512;
        std::size_t maxConnectionsPerAddress = 64;
    };

    Listener(boost::asio::io_context& game, boost::asio::io_context& network, Settings settings,
             ConnectionHandler& handler);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Binds and starts accepting; false, with the reason in `error`, when the address is unusable.
    bool start(std::string& error);
    // The bound port (the chosen one when 0 was asked for).
    std::uint16_t port() const;
    // Stops accepting and closes every open connection (from any thread).
    void stop();
    // Connections not yet closed, handshakes included (from any thread).
    std::size_t connectionCount() const;

    class Impl;

private:
    std::shared_ptr<Impl> _impl;
};

} // namespace server
