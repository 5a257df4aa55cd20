#pragma once

#include "server/net/ConnectionHandler.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace server {

class Client;
class PresenceListener;
class Router;
class Sessions;
struct Packet;

// The gate server: redeems the session key of a gate login, replaces an older connection of
// the same player, answers heartbeats and hands every other request of a logged-in client to
// the router. Nothing but the gate login is accepted before it.
class GateService : public ConnectionHandler {
public:
    GateService(Sessions& sessions, Router& router);

    void addPresenceListener(PresenceListener& listener) { _listeners.push_back(&listener); }

    void onOpen(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) override;
    void onClose(const std::shared_ptr<Connection>& connection) override;

private:
    void login(const std::shared_ptr<Client>& client, const Packet& packet);
    void kickOut(const std::shared_ptr<Client>& previous);
    void goOffline(Client& client);

    Sessions& _sessions;
    Router& _router;
    std::vector<PresenceListener*> _listeners;
    std::unordered_map<std::uint64_t, std::shared_ptr<Client>> _clients;
};

} // namespace server
