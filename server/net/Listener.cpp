// Sections: the connection (handshake, read loop, write queue, login deadline and idle timer,
// closing), the listener core (acceptor with its back-off, the limits and the set of open
// connections), and the Listener facade.
#include "server/net/Listener.h"

#include "server/core/Log.h"
#include "server/core/RefusalLog.h"
#include "server/net/Connection.h"
#include "server/net/ConnectionHandler.h"
#include "server/net/PacketCodec.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A client that stops reading while we keep writing is cut off rather than buffered forever.
constexpr std::size_t kMaxQueuedBytes = 4u << 20;
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
// Accepting fails while the process is out of descriptors; trying again at once only spins.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// Connections refused over the limits are counted and logged at most this often.
constexpr auto kRefusalLogInterval = std::chrono::seconds(10);

} // namespace

class Listener::Impl : public std::enable_shared_from_this<Listener::Impl> {
public:
    Impl(asio::io_context& io, Settings settings, ConnectionHandler& handler)
        : io(io), settings(std::move(settings)), handler(handler), acceptor(io) {}

    bool start(std::string& error);
    void stop();
    void forget(std::uint64_t id);

    asio::io_context& io;
    const Settings settings;
    ConnectionHandler& handler;

private:
    struct Entry {
        std::weak_ptr<Connection> connection;
        std::string address;
    };

    void acceptNext();
    void pauseAccepting(const beast::error_code& error);
    void take(tcp::socket socket);
    bool overLimits(const std::string& address) const;
    void noteRefusal(const std::string& address);

    tcp::acceptor acceptor;
    asio::steady_timer acceptPause{io};
    std::size_t acceptFailures = 0;
    std::uint64_t nextId = 1;
    bool stopping = false;
    std::unordered_map<std::uint64_t, Entry> connections;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::size_t refusedSinceLog = 0;
    std::chrono::steady_clock::time_point lastRefusalLog;

    friend class Listener;
};

namespace {

// ---- the connection ----

class WebSocketConnection : public Connection, public std::enable_shared_from_this<WebSocketConnection> {
public:
    WebSocketConnection(tcp::socket socket, std::uint64_t id, std::shared_ptr<Listener::Impl> owner)
        : _ws(std::move(socket)), _id(id), _owner(std::move(owner)), _idleTimer(_owner->io),
          _acceptedAt(std::chrono::steady_clock::now()) {
        beast::error_code error;
        const tcp::endpoint remote = beast::get_lowest_layer(_ws).socket().remote_endpoint(error);
        _address = error ? "?" : remote.address().to_string();
        _peer = error ? "?" : _address + ":" + std::to_string(remote.port());
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), error);
    }

    void start() {
        beast::get_lowest_layer(_ws).expires_after(
            std::min<std::chrono::steady_clock::duration>(kHandshakeTimeout, _owner->settings.loginDeadline));
        _ws.async_accept([self = shared_from_this()](beast::error_code error) { self->onAccepted(error); });
    }

    void send(std::string message) override {
        if (_state != State::Open)
            return;
        _queuedBytes += message.size();
        _outbox.push_back(std::move(message));
        if (_queuedBytes > kMaxQueuedBytes) {
            abort("send queue overflow");
            return;
        }
        writeNext();
    }

    void close() override {
        if (_state == State::Handshaking) {
            closeSocket();
            return;
        }
        if (_state != State::Open)
            return;
        _state = State::Closing;
        if (!_writing)
            closeHandshake();
    }

    void admit() override {
        if (_admitted)
            return;
        _admitted = true;
        touch();
        if (_state == State::Open)
            armIdleTimer();
    }

    bool isOpen() const override { return _state == State::Open; }
    std::uint64_t id() const override { return _id; }
    const std::string& address() const override { return _address; }

private:
    enum class State { Handshaking, Open, Closing, Finished };

    void onAccepted(beast::error_code error) {
        if (error) {
            finish("handshake failed");
            return;
        }
        beast::get_lowest_layer(_ws).expires_never();
        _ws.set_option(websocket::stream_base::timeout{kHandshakeTimeout, websocket::stream_base::none(), false});
        _ws.read_message_max(PacketCodec::kMaxPacketSize);
        _ws.binary(true);
        _ws.auto_fragment(false);
        _state = State::Open;
        Log::line("%s#%llu open from %s", name(), static_cast<unsigned long long>(_id), _peer.c_str());
        _owner->handler.onOpen(shared_from_this());
        touch();
        armIdleTimer();
        readNext();
    }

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
        touch();
        const bool open = _state == State::Open;
        const bool binary = _ws.got_binary();
        const std::string message = beast::buffers_to_string(_buffer.data());
        _buffer.consume(_buffer.size());
        if (open && !binary) {
            RefusalLog::line(describe(), "dropped a text frame");
        } else if (open) {
            _owner->handler.onMessage(shared_from_this(), message);
        }
        readNext();
    }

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
        closeSocket();
    }

    void closeSocket() {
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

    void touch() { _lastActivity = std::chrono::steady_clock::now(); }

    // Until it logs in, a connection also has a deadline that nothing it sends puts off.
    std::chrono::steady_clock::time_point closesAt() const {
        const auto idle = _lastActivity + _owner->settings.idleTimeout;
        return _admitted ? idle : std::min(idle, _acceptedAt + _owner->settings.loginDeadline);
    }

    void armIdleTimer() {
        _idleTimer.expires_at(closesAt());
        _idleTimer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error)
                self->onIdleTimer();
        });
    }

    void onIdleTimer() {
        if (_state != State::Open)
            return;
        if (std::chrono::steady_clock::now() < closesAt()) {
            armIdleTimer();
            return;
        }
        Log::line(_admitted ? "%s#%llu idle for too long" : "%s#%llu not logged in in time", name(),
                  static_cast<unsigned long long>(_id));
        close();
    }

    void finish(const char* reason) {
        if (_state == State::Finished)
            return;
        if (_abortReason)
            reason = _abortReason;
        const bool wasOpen = _state != State::Handshaking;
        _state = State::Finished;
        _idleTimer.cancel();
        _owner->forget(_id);
        if (!wasOpen)
            return;
        Log::line("%s#%llu closed (%s)", name(), static_cast<unsigned long long>(_id), reason);
        _owner->handler.onClose(shared_from_this());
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
    std::deque<std::string> _outbox;
    std::size_t _queuedBytes = 0;
    bool _writing = false;
    const char* _abortReason = nullptr;
    asio::steady_timer _idleTimer;
    const std::chrono::steady_clock::time_point _acceptedAt;
    std::chrono::steady_clock::time_point _lastActivity;
    bool _admitted = false;
};

} // namespace

// ---- the listener core ----

bool Listener::Impl::start(std::string& error) {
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
    acceptNext();
    return true;
}

void Listener::Impl::acceptNext() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
        if (self->stopping)
            return;
        if (error) {
            self->pauseAccepting(error);
            return;
        }
        if (self->acceptFailures != 0) {
            Log::line("%s: accepting again after %zu failed attempt(s)", self->settings.name.c_str(),
                      self->acceptFailures);
            self->acceptFailures = 0;
        }
        self->take(std::move(socket));
        self->acceptNext();
    });
}

void Listener::Impl::pauseAccepting(const beast::error_code& error) {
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
    if (overLimits(address)) {
        noteRefusal(address);
        socket.close(error);
        return;
    }
    const std::uint64_t id = nextId++;
    auto connection = std::make_shared<WebSocketConnection>(std::move(socket), id, shared_from_this());
    connections[id] = Entry{connection, address};
    ++perAddress[address];
    connection->start();
}

bool Listener::Impl::overLimits(const std::string& address) const {
    if (connections.size() >= settings.maxConnections)
        return true;
    const auto held = perAddress.find(address);
    return held != perAddress.end() && held->second >= settings.maxConnectionsPerAddress;
}

void Listener::Impl::noteRefusal(const std::string& address) {
    ++refusedSinceLog;
    const auto now = std::chrono::steady_clock::now();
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
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    const auto held = perAddress.find(found->second.address);
    if (held != perAddress.end() && --held->second == 0)
        perAddress.erase(held);
    connections.erase(found);
}

void Listener::Impl::stop() {
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    acceptPause.cancel();
    auto open = connections;
    for (auto& [id, entry] : open) {
        if (auto connection = entry.connection.lock())
            connection->close();
    }
}

// ---- listener ----

Listener::Listener(asio::io_context& io, Settings settings, ConnectionHandler& handler)
    : _impl(std::make_shared<Impl>(io, std::move(settings), handler)) {}

Listener::~Listener() { stop(); }

bool Listener::start(std::string& error) { return _impl->start(error); }

std::uint16_t Listener::port() const {
    beast::error_code ignored;
    return _impl->acceptor.local_endpoint(ignored).port();
}

void Listener::stop() { _impl->stop(); }

std::size_t Listener::connectionCount() const { return _impl->connections.size(); }

} // namespace server
