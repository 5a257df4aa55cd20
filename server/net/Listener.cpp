// Sections: the connection (handshake, read loop, write queue, login deadline and idle timer,
// closing), the listener core (acceptor with its back-off, the limits and the set of open
// connections), and the Listener facade. Each connection's state is touched on its own strand
// only; the game reaches it through posts. The listener's tables are shared by the acceptor's
// strand, the connections' strands and the game, under one mutex.
#include "server/net/Listener.h"

#include "server/core/Log.h"
#include "server/core/RefusalLog.h"
#include "server/net/Connection.h"
#include "server/net/ConnectionHandler.h"
#include "server/net/PacketCodec.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A client that stops reading while we keep writing is cut off rather than buffered forever.
constexpr std::size_t kMaxQueuedBytes = 4u << 20;
// Covers the opening handshake, where a shorter login deadline takes its place, and later the
// closing one, through the stream's own time-out option.
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
// Accepting fails while the process is out of descriptors; trying again at once only spins.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// Connections refused over the limits are counted and logged at most this often.
constexpr auto kRefusalLogInterval = std::chrono::seconds(10);

} // namespace

// Held by shared_ptr: connections, pending waits and posted events each keep a reference, so it
// can outlive the Listener that made it. It must be created with make_shared, since start() and
// take() call shared_from_this().
class Listener::Impl : public std::enable_shared_from_this<Listener::Impl> {
public:
    // The pause timer borrows the acceptor's strand, so its handler and the accept handler never
    // run at the same time. That needs `acceptor` declared before `acceptPause`, as members are
    // initialised in order of declaration.
    Impl(asio::io_context& game, asio::io_context& network, Settings settings, ConnectionHandler& handler)
        : game(game), network(network), settings(std::move(settings)), handler(handler),
          acceptor(asio::make_strand(network)), acceptPause(acceptor.get_executor()) {}

    bool start(std::string& error);
    void stop();
    void forget(std::uint64_t id);
    std::size_t connectionCount() const;
    // Runs `event` on the game's thread, after the events posted before it.
    void toGame(std::function<void()> event) { asio::post(game, std::move(event)); }

    // Held by reference, as is the handler: they must outlive the last connection or event that
    // still holds this object, not only the Listener.
    asio::io_context& game;
    asio::io_context& network;
    // Const because the strands read it without taking the mutex.
    const Settings settings;
    ConnectionHandler& handler;
    // Written by start() without the mutex and 0 until then, so port() means something only after
    // start() has succeeded.
    std::uint16_t boundPort = 0;

private:
    // The pointer is weak because a connection owns its listener core; a strong one would make a
    // cycle. The address is kept here so that forget() can lower the right count from the id
    // alone.
    struct Entry {
        std::weak_ptr<Connection> connection;
        std::string address;
    };

    void acceptNext();
    void pauseAccepting(const beast::error_code& error);
    void take(tcp::socket socket);
    // Both with `mutex` held.
    bool overLimits(const std::string& address) const;
    void noteRefusal(const std::string& address);

    // On the acceptor's strand.
    tcp::acceptor acceptor;
    asio::steady_timer acceptPause;
    // Failures in the current run; the first accept that succeeds reports the number and resets
    // it.
    std::size_t acceptFailures = 0;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    std::uint64_t nextId = 1;
    // Holds a connection from take(), before its handshake, until forget().
    std::unordered_map<std::uint64_t, Entry> connections;
    // Agrees with `connections` entry for entry; an address whose count falls to zero is removed.
    std::unordered_map<std::string, std::size_t> perAddress;
    std::size_t refusedSinceLog = 0;
    std::chrono::steady_clock::time_point lastRefusalLog;

    friend class Listener;
};

namespace {

// ---- the connection ----

class WebSocketConnection : public Connection, public std::enable_shared_from_this<WebSocketConnection> {
public:
    // `socket` has a strand of its own, on which everything of the connection runs.
    WebSocketConnection(tcp::socket socket, std::uint64_t id, std::shared_ptr<Listener::Impl> owner)
        : _ws(std::move(socket)), _id(id), _owner(std::move(owner)), _idleTimer(_ws.get_executor()),
          _acceptedAt(std::chrono::steady_clock::now()) {
        // The peer may already be gone, in which case the endpoint cannot be read. The error form
        // keeps this from throwing, and "?" stands in for the address.
        beast::error_code error;
        const tcp::endpoint remote = beast::get_lowest_layer(_ws).socket().remote_endpoint(error);
        _address = error ? "?" : remote.address().to_string();
        _peer = error ? "?" : _address + ":" + std::to_string(remote.port());
        // Turns off Nagle's algorithm, so a small message is not held back to be merged with later
        // ones. Failure is ignored, as the connection works without it.
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), error);
    }

    // Separate from the constructor because shared_from_this() works only once a shared_ptr owns
    // the object.
    void start() {
        asio::post(_ws.get_executor(), [self = shared_from_this()] { self->handshake(); });
    }

    // ---- what the game asks, carried over to the connection's strand ----

    void send(std::string message) override {
        // `mutable` lets the lambda move the message on instead of copying it. The strand runs
        // posts in order, so messages sent from the game's thread are queued in the order it sent
        // them.
        asio::post(_ws.get_executor(), [self = shared_from_this(), message = std::move(message)]() mutable {
            self->queue(std::move(message));
        });
    }

    void close() override {
        // Cleared before the post, so that the game sees isOpen() turn false without waiting for
        // the strand. Messages sent earlier are already ahead of closeHere() there and still go
        // out.
        _open = false;
        asio::post(_ws.get_executor(), [self = shared_from_this()] { self->closeHere(); });
    }

    void admit() override {
        asio::post(_ws.get_executor(), [self = shared_from_this()] { self->admitHere(); });
    }

    bool isOpen() const override { return _open; }
    std::uint64_t id() const override { return _id; }
    const std::string& address() const override { return _address; }

private:
    // Moves only forward. A failed handshake goes straight from Handshaking to Finished, and so
    // does a lost connection from Open.
    enum class State { Handshaking, Open, Closing, Finished };

    // ---- on the connection's strand ----

    void handshake() {
        // The shorter limit wins: with the default login deadline of 5 s, the handshake gets 5 s,
        // not 10.
        beast::get_lowest_layer(_ws).expires_after(
            std::min<std::chrono::steady_clock::duration>(kHandshakeTimeout, _owner->settings.loginDeadline));
        _ws.async_accept([self = shared_from_this()](beast::error_code error) { self->onAccepted(error); });
    }

    void queue(std::string message) {
        if (_state != State::Open)
            return;
        _queuedBytes += message.size();
        // Appending to a deque leaves references to its other elements valid, which the write
        // under way from the front relies on.
        _outbox.push_back(std::move(message));
        // The total includes the message being written. At 4194304 bytes allowed, 63 unsent
        // packets of the largest size (65543 bytes) fit, and the 64th brings the total to 4194752
        // and ends the connection.
        if (_queuedBytes > kMaxQueuedBytes) {
            abort("send queue overflow");
            return;
        }
        writeNext();
    }

    void closeHere() {
        // There is no WebSocket session to close yet. Closing the socket fails the pending accept,
        // and onAccepted() then does the cleaning up through finish().
        if (_state == State::Handshaking) {
            closeSocket();
            return;
        }
        if (_state != State::Open)
            return;
        _state = State::Closing;
        _open = false;
        // Nothing may follow a close frame, so with a write under way the closing handshake waits
        // until onWritten() has emptied the queue. With none under way the queue is already empty.
        if (!_writing)
            closeHandshake();
    }

    void admitHere() {
        if (_admitted)
            return;
        _admitted = true;
        touch();
        // Re-arming moves the timer from the login deadline to the idle time-out. Before the
        // handshake is done there is nothing to re-arm; onAccepted() does it.
        if (_state == State::Open)
            armIdleTimer();
    }

    void onAccepted(beast::error_code error) {
        if (error) {
            finish("handshake failed");
            return;
        }
        // The TCP stream's time-out served the handshake only. Left on, it would cut the open
        // connection; from here the WebSocket stream's own time-outs apply.
        beast::get_lowest_layer(_ws).expires_never();
        // No idle limit and no keep-alive pings from Beast, as the idle timer here decides that.
        // The first value still bounds the closing handshake, so a peer that never answers a close
        // frame cannot hold the connection.
        _ws.set_option(websocket::stream_base::timeout{kHandshakeTimeout, websocket::stream_base::none(), false});
        // A message above the largest packet fails the read instead of growing the buffer.
        _ws.read_message_max(PacketCodec::kMaxPacketSize);
        _ws.binary(true);
        _ws.auto_fragment(false);
        _state = State::Open;
        _open = true;
        Log::line("%s#%llu open from %s", name(), static_cast<unsigned long long>(_id), _peer.c_str());
        // Posted before the first read begins, so the handler hears of the connection before any
        // of its messages.
        _owner->toGame([owner = _owner, self = shared_from_this()] { owner->handler.onOpen(self); });
        touch();
        armIdleTimer();
        readNext();
    }

    // Goes on reading while Closing, since the peer's answer to the close frame arrives through a
    // read.
    void readNext() {
        if (_state == State::Finished)
            return;
        _ws.async_read(_buffer,
                       [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
    }

    void onRead(beast::error_code error) {
        if (error) {
            finish(error == websocket::error::message_too_big ? "oversized message"
                   : error == websocket::error::closed        ? "closed"
                                                              : "connection lost");
            return;
        }
        // Any message counts as activity, a text frame that is then dropped included.
        touch();
        const bool open = _state == State::Open;
        const bool binary = _ws.got_binary();
        std::string message = beast::buffers_to_string(_buffer.data());
        // The next read appends to the buffer, so without this the next message would begin with
        // this one.
        _buffer.consume(_buffer.size());
        if (open && !binary) {
            _owner->toGame([who = describe()] { RefusalLog::line(who, "dropped a text frame"); });
        } else if (open) {
            // The event owns its copy of the message. The view that onMessage() receives points
            // into that copy and ends with the call, so a handler must copy what it keeps.
            _owner->toGame([owner = _owner, self = shared_from_this(), message = std::move(message)] {
                owner->handler.onMessage(self, message);
            });
        }
        readNext();
    }

    // Beast allows one write at a time, hence the flag. The buffer only refers to the front of the
    // queue, so that string must stay in place until onWritten() removes it.
    void writeNext() {
        if (_writing || _outbox.empty() || _state == State::Finished)
            return;
        _writing = true;
        _ws.async_write(asio::buffer(_outbox.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onWritten(error); });
    }

    void onWritten(beast::error_code error) {
        _writing = false;
        if (error) {
            finish("write failed");
            return;
        }
        _queuedBytes -= _outbox.front().size();
        _outbox.pop_front();
        if (!_outbox.empty()) {
            writeNext();
            return;
        }
        if (_state == State::Closing)
            closeHandshake();
    }

    // The read loop ends the connection: after our close frame it goes on until the peer's
    // answer (or the close time-out) fails the read.
    void closeHandshake() {
        _ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code error) {
            if (error)
                self->finish("close failed");
        });
    }

    // Called from inside a send, so the handler hears of the close later, from the failing read,
    // and never while it is still walking the list of receivers it is sending to. The queue stays:
    // a write under way still reads from it.
    void abort(const char* reason) {
        _abortReason = reason;
        _state = State::Closing;
        _open = false;
        closeSocket();
    }

    // Closing makes the pending accept, read or write complete with an error, and those handlers
    // lead to finish().
    void closeSocket() {
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

    void touch() { _lastActivity = std::chrono::steady_clock::now(); }

    // Until it logs in, a connection also has a deadline that nothing it sends puts off.
    std::chrono::steady_clock::time_point closesAt() const {
        // With the defaults, a connection accepted at 0 s that last sent something at 3 s closes
        // at 5 s, the earlier of 63 and 5. Admitted at 4 s, it has until 64 s.
        const auto idle = _lastActivity + _owner->settings.idleTimeout;
        return _admitted ? idle : std::min(idle, _acceptedAt + _owner->settings.loginDeadline);
    }

    void armIdleTimer() {
        // Setting a new expiry cancels a wait already pending; its handler then gets an error and
        // does nothing.
        _idleTimer.expires_at(closesAt());
        _idleTimer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error)
                self->onIdleTimer();
        });
    }

    void onIdleTimer() {
        if (_state != State::Open)
            return;
        // touch() does not move the timer, so an early wake-up is normal. Armed for 60 s with a
        // message at 40 s, it wakes at 60 s and arms itself again for 100 s.
        if (std::chrono::steady_clock::now() < closesAt()) {
            armIdleTimer();
            return;
        }
        Log::line(_admitted ? "%s#%llu idle for too long" : "%s#%llu not logged in in time", name(),
                  static_cast<unsigned long long>(_id));
        closeHere();
    }

    // The one end of every connection. The read, the write and the close can each fail and call
    // it; the first call does the work and the others return.
    void finish(const char* reason) {
        if (_state == State::Finished)
            return;
        // After abort() the failing read or write knows only that the socket is gone, so the
        // recorded cause replaces its reason in the log.
        if (_abortReason)
            reason = _abortReason;
        const bool wasOpen = _state != State::Handshaking;
        _state = State::Finished;
        _open = false;
        // The pending wait holds a reference to the connection, which would otherwise live on
        // until the timer ran out.
        _idleTimer.cancel();
        _owner->forget(_id);
        // onOpen() is posted only after a good handshake, so a connection that never got that far
        // must not be reported as closed.
        if (!wasOpen)
            return;
        Log::line("%s#%llu closed (%s)", name(), static_cast<unsigned long long>(_id), reason);
        _owner->toGame([owner = _owner, self = shared_from_this()] { owner->handler.onClose(self); });
    }

    const char* name() const { return _owner->settings.name.c_str(); }
    // "gate#12", as the services name the connection.
    std::string describe() const { return _owner->settings.name + "#" + std::to_string(_id); }

    websocket::stream<beast::tcp_stream> _ws;
    beast::flat_buffer _buffer;
    const std::uint64_t _id;
    std::shared_ptr<Listener::Impl> _owner;
    std::string _address;
    std::string _peer;
    State _state = State::Handshaking;
    // What the game reads of the state: open from the handshake until closing begins.
    std::atomic<bool> _open{false};
    // The front is the message being written; it leaves only once written.
    std::deque<std::string> _outbox;
    std::size_t _queuedBytes = 0;
    bool _writing = false;
    const char* _abortReason = nullptr;
    // Takes its executor from `_ws`, which must therefore be declared first.
    asio::steady_timer _idleTimer;
    const std::chrono::steady_clock::time_point _acceptedAt;
    std::chrono::steady_clock::time_point _lastActivity;
    bool _admitted = false;
};

} // namespace

// ---- the listener core ----

bool Listener::Impl::start(std::string& error) {
    // Each step below runs only if those before it succeeded, so `code` keeps the first failure
    // for the message.
    beast::error_code code;
    const asio::ip::address address = asio::ip::make_address(settings.address, code);
    if (code) {
        error = "bad address " + settings.address;
        return false;
    }
    const tcp::endpoint endpoint(address, settings.port);
    acceptor.open(endpoint.protocol(), code);
    if (!code)
        acceptor.set_option(asio::socket_base::reuse_address(true), code);
    if (!code)
        acceptor.bind(endpoint, code);
    if (!code)
        acceptor.listen(asio::socket_base::max_listen_connections, code);
    if (code) {
        error = settings.name + " port " + std::to_string(settings.port) + ": " + code.message();
        return false;
    }
    // Asked of the socket rather than copied from the settings, because with port 0 the system
    // picks one.
    boundPort = acceptor.local_endpoint(code).port();
    asio::post(acceptor.get_executor(), [self = shared_from_this()] { self->acceptNext(); });
    return true;
}

void Listener::Impl::acceptNext() {
    // Each accepted socket is given a new strand on `network`, which becomes the strand of its
    // connection.
    acceptor.async_accept(asio::make_strand(network),
                          [self = shared_from_this()](beast::error_code error, tcp::socket socket) {
                              // Tested before the error: stop() closes the acceptor, which fails
                              // this accept, and that is no failure to log or to retry.
                              if (self->stopping)
                                  return;
                              if (error) {
                                  self->pauseAccepting(error);
                                  return;
                              }
                              if (self->acceptFailures != 0) {
                                  Log::line("%s: accepting again after %zu failed attempt(s)",
                                            self->settings.name.c_str(), self->acceptFailures);
                                  self->acceptFailures = 0;
                              }
                              self->take(std::move(socket));
                              self->acceptNext();
                          });
}

void Listener::Impl::pauseAccepting(const beast::error_code& error) {
    // Only the first failure of a run is logged. Three failures and then a success give this line
    // once and "after 3 failed attempt(s)" later.
    if (acceptFailures++ == 0) {
        Log::line("%s: cannot accept (%s); trying again every %lld ms", settings.name.c_str(), error.message().c_str(),
                  static_cast<long long>(kAcceptPause.count()));
    }
    acceptPause.expires_after(kAcceptPause);
    acceptPause.async_wait([self = shared_from_this()](beast::error_code waitError) {
        if (!waitError && !self->stopping)
            self->acceptNext();
    });
}

void Listener::Impl::take(tcp::socket socket) {
    beast::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    const std::string address = error ? "?" : remote.address().to_string();
    // Held from the limit check to the registration, because connections ending on other strands
    // change the same tables.
    std::unique_lock<std::mutex> lock(mutex);
    if (overLimits(address)) {
        noteRefusal(address);
        lock.unlock();
        socket.close(error);
        return;
    }
    const std::uint64_t id = nextId++;
    auto connection = std::make_shared<WebSocketConnection>(std::move(socket), id, shared_from_this());
    // Registered before it starts, so that forget() finds the entry however early the connection
    // fails.
    connections[id] = Entry{connection, address};
    ++perAddress[address];
    lock.unlock();
    connection->start();
}

bool Listener::Impl::overLimits(const std::string& address) const {
    // The new connection is not counted yet, hence >=: with 64 allowed from one address, the 65th
    // is refused. Peers whose address could not be read share the count of "?".
    if (connections.size() >= settings.maxConnections)
        return true;
    const auto held = perAddress.find(address);
    return held != perAddress.end() && held->second >= settings.maxConnectionsPerAddress;
}

void Listener::Impl::noteRefusal(const std::string& address) {
    ++refusedSinceLog;
    const auto now = std::chrono::steady_clock::now();
    // The first refusal is logged at once. Refusals at 0, 3, 7 and 12 s give a line at 0 s
    // counting 1 and another at 12 s counting 3.
    if (lastRefusalLog != std::chrono::steady_clock::time_point() && now - lastRefusalLog < kRefusalLogInterval)
        return;
    Log::line("%s: refused %zu connection(s) over the limits (%zu open, at most %zu, %zu per address), the "
              "latest from %s",
              settings.name.c_str(), refusedSinceLog, connections.size(), settings.maxConnections,
              settings.maxConnectionsPerAddress, address.c_str());
    refusedSinceLog = 0;
    lastRefusalLog = now;
}

void Listener::Impl::forget(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    const auto held = perAddress.find(found->second.address);
    // Dropping a count that reaches zero keeps the table from growing with every address ever
    // seen. This comes before erasing the entry, which holds the address.
    if (held != perAddress.end() && --held->second == 0)
        perAddress.erase(held);
    connections.erase(found);
}

std::size_t Listener::Impl::connectionCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return connections.size();
}

void Listener::Impl::stop() {
    // Only the first call acts; the destructor calls stop() again after an explicit one.
    if (stopping.exchange(true))
        return;
    asio::post(acceptor.get_executor(), [self = shared_from_this()] {
        beast::error_code ignored;
        self->acceptor.close(ignored);
        self->acceptPause.cancel();
    });
    // Strong references are collected under the mutex and closed after it is released, so no
    // connection's code runs while it is held.
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& [id, entry] : connections) {
            if (auto connection = entry.connection.lock())
                open.push_back(std::move(connection));
        }
    }
    for (auto& connection : open)
        connection->close();
}

// ---- listener ----

Listener::Listener(asio::io_context& game, asio::io_context& network, Settings settings, ConnectionHandler& handler)
    : _impl(std::make_shared<Impl>(game, network, std::move(settings), handler)) {}

// Does not wait: the closing goes on through posted work, which keeps the core alive as long as it
// needs it.
Listener::~Listener() { stop(); }

bool Listener::start(std::string& error) { return _impl->start(error); }

std::uint16_t Listener::port() const { return _impl->boundPort; }

void Listener::stop() { _impl->stop(); }

std::size_t Listener::connectionCount() const { return _impl->connectionCount(); }

} // namespace server
