#pragma once

#include "server/core/ServerOptions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace server {

class ConnectionHandler;

// The whole server: database, catalogues, services, rooms and the two listeners. The game runs
// on one io_context and one thread; the sockets on another, run by the network threads; the
// database's syncs on a thread of its own.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the database, loads the catalogues and binds both ports; false, with the reason in
    // `error`, when any of it fails.
    bool start(std::string& error);
    // All of start but the ports: the services are ready for connections handed to them directly.
    bool prepare(std::string& error);
    // What the two ports hand their connections to.
    ConnectionHandler& loginHandler();
    ConnectionHandler& gateHandler();
    // Runs the work that is ready (answers of the hashing threads, timers due) without waiting
    // for more, and the commits of what it changed with what follows them.
    void poll();
    std::uint16_t loginPort() const;
    std::uint16_t gatePort() const;
    // Serves until SIGINT or SIGTERM, then closes every connection and returns.
    void run();

private:
    struct Parts;

    // What a killed server left between a stake and its settlement, settled or refunded.
    bool finishRoundsInFlight();
    void startNetwork();
    void stopNetwork();
    void shutDown();
    void waitForConnectionsToClose(int checksLeft);

    ServerOptions _options;
    std::unique_ptr<Parts> _parts;
};

} // namespace server
