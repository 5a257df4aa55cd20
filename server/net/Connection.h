#pragma once

#include <cstdint>
#include <string>

namespace server {

// One open WebSocket peer, as the services see it, on the game strand.
class Connection {
public:
    virtual ~Connection() = default;

    // Queues one binary message. Dropped once the connection is closing. It leaves once every
    // change made before it is durable.
    virtual void send(std::string message) = 0;
    // For a message that carries nothing read from the database: it need not wait for a commit.
    virtual void sendAtOnce(std::string message) { send(std::move(message)); }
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
