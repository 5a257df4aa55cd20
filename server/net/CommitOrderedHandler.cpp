/*
 * Queues a connection's events until the database is free and holds back the service's answers
 * until the data behind them is durable. onOpen makes one DurableConnection per connection, and
 * later events look it up by id, so the service meets the same object each time. inOrder counts
 * the waiting events, and onMessage uses that count to decide whether a message may go ahead.
 */
#include "server/net/CommitOrderedHandler.h"

#include "server/data/Database.h"
#include "server/net/Connection.h"

#include <string>

namespace server {

namespace {

// The connection as the services see it: what they send and their close queue behind the
// changes made so far, in the order given, so that no reply gets ahead of the data it tells of.
class DurableConnection : public Connection {
public:
    DurableConnection(std::shared_ptr<Connection> socket, Database& database)
        : _socket(std::move(socket)), _database(database) {}

    void send(std::string message) override {
        // The callback owns a share of the socket, so the socket stays alive even if this wrapper
        // is gone by then.
        _database.whenDurable(
            [socket = _socket, message = std::move(message)]() mutable { socket->send(std::move(message)); });
    }
    // Skips the queue and can overtake packets sent earlier, so it suits only messages that tell
    // of no pending change.
    void sendAtOnce(std::string message) override { _socket->send(std::move(message)); }
    void close() override {
        _database.whenDurable([socket = _socket] { socket->close(); });
    }
    void admit() override { _socket->admit(); }
    bool isOpen() const override { return _socket->isOpen(); }
    std::uint64_t id() const override { return _socket->id(); }
    const std::string& address() const override { return _socket->address(); }

private:
    const std::shared_ptr<Connection> _socket;
    Database& _database;
};

} // namespace

CommitOrderedHandler::CommitOrderedHandler(ConnectionHandler& service, Database& database, Database::Queue queue,
                                           Predicate touchesNoData)
    : _service(service), _database(database), _queue(queue), _touchesNoData(std::move(touchesNoData)) {}

void CommitOrderedHandler::onOpen(const std::shared_ptr<Connection>& connection) {
    auto wrapped = std::make_shared<DurableConnection>(connection, _database);
    _wrapped[connection->id()] = wrapped;
    inOrder(connection->id(), [this, wrapped] { _service.onOpen(wrapped); });
}

void CommitOrderedHandler::onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) {
    const auto found = _wrapped.find(connection->id());
    if (found == _wrapped.end())
        return;
    std::shared_ptr<Connection> wrapped = found->second;
    // Without a predicate every message waits. The count check keeps a message from overtaking an
    // earlier one of its connection.
    if (_touchesNoData && _touchesNoData(message) && !_waiting.count(connection->id())) {
        _service.onMessage(wrapped, message);
        return;
    }
    // The text is copied because the view may no longer be valid when the job runs.
    inOrder(connection->id(), [this, wrapped, text = std::string(message)] { _service.onMessage(wrapped, text); });
}

void CommitOrderedHandler::onClose(const std::shared_ptr<Connection>& connection) {
    const auto found = _wrapped.find(connection->id());
    if (found == _wrapped.end())
        return;
    std::shared_ptr<Connection> wrapped = found->second;
    // Erased at once, so later messages are dropped, while jobs already queued keep the wrapper
    // alive.
    _wrapped.erase(found);
    inOrder(connection->id(), [this, wrapped] { _service.onClose(wrapped); });
}

void CommitOrderedHandler::inOrder(std::uint64_t id, std::function<void()> job) {
    // Counted before queuing, so the job finds its own entry even if whenFree runs it immediately.
    ++_waiting[id];
    _database.whenFree(
        [this, id, job = std::move(job)] {
            const auto count = _waiting.find(id);
            // Removing the entry at zero keeps closed connections from piling up in the map.
            if (count != _waiting.end() && --count->second == 0)
                _waiting.erase(count);
            job();
        },
        _queue);
}

} // namespace server
