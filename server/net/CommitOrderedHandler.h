#pragma once

#include "server/data/Database.h"
#include "server/net/ConnectionHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace server {

// Stands between a listener and a service on the game strand and keeps the database's order.
// Coming in: while a commit is in flight, a connection's events wait for it in order, except a
// message that touches no data (`touchesNoData`), which is handled at once unless an earlier
// event of its connection still waits. Going out: the service sees each connection through a
// wrapper whose packets and close leave only once the changes made before them are durable.
class CommitOrderedHandler : public ConnectionHandler {
public:
    using Predicate = std::function<bool(std::string_view message)>;

    // `queue` is where the service's events wait for the database.
    CommitOrderedHandler(ConnectionHandler& service, Database& database, Database::Queue queue,
                         Predicate touchesNoData);

    void onOpen(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) override;
    void onClose(const std::shared_ptr<Connection>& connection) override;

private:
    void inOrder(std::uint64_t id, std::function<void()> job);

    ConnectionHandler& _service;
    Database& _database;
    const Database::Queue _queue;
    Predicate _touchesNoData;
    std::unordered_map<std::uint64_t, std::shared_ptr<Connection>> _wrapped;
    // Events of a connection that wait for the database, by connection.
    std::unordered_map<std::uint64_t, std::size_t> _waiting;
};

} // namespace server
