#pragma once

#include <cstdint>
#include <string>

namespace server {

// One open WebSocket peer, as the services see it. Everything runs on the server's one thread.
class Connection {
public:
    virtual ~Connection() = default;

    // Queues one binary message. Dropped once the connection is closing.
    virtual void send(std::string message) = 0;
    // Sends what is queued, then closes. The handler's onClose follows.
    virtual void close() = 0;
    // The peer has logged in: from now on it is closed for saying nothing for too long, no longer
    // at the deadline for logging in.
    virtual void admit() = 0;
    virtual bool isOpen() const = 0;

    // Unique within a run; names the connection in the log.
    virtual std::uint64_t id() const = 0;
    // The peer's IP address ("127.0.0.1"), what limits per address count by.
    virtual const std::string& address() const = 0;
};

} // namespace server
