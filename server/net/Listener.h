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

    Listener(boost::asio::io_context& io, Settings settings, ConnectionHandler& handler);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Binds and starts accepting; false, with the reason in `error`, when the address is unusable.
    bool start(std::string& error);
    // The bound port (the chosen one when 0 was asked for).
    std::uint16_t port() const;
    // Stops accepting and closes every open connection.
    void stop();
    // Connections not yet closed, handshakes included.
    std::size_t connectionCount() const;

    class Impl;

private:
    std::shared_ptr<Impl> _impl;
};

} // namespace server
