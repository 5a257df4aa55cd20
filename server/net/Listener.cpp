// Sections: the connection (handshake, read loop, write queue, idle timer, closing), the
// listener core (acceptor and the set of open connections), and the Listener facade.
#include "server/net/Listener.h"

#include "server/core/Log.h"
#include "server/net/Connection.h"
#include "server/net/ConnectionHandler.h"
#include "server/net/PacketCodec.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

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

} // namespace

class Listener::Impl : public std::enable_shared_from_this<Listener::Impl> {
public:
    Impl(asio::io_context& io, Settings settings, ConnectionHandler& handler)
        : io(io), settings(std::move(settings)), handler(handler), acceptor(io) {}

    bool start(std::string& error);
    void stop();
    void forget(std::uint64_t id) { connections.erase(id); }

    asio::io_context& io;
    const Settings settings;
    ConnectionHandler& handler;

private:
    void acceptNext();

    tcp::acceptor acceptor;
    std::uint64_t nextId = 1;
    bool stopping = false;
    std::unordered_map<std::uint64_t, std::weak_ptr<Connection>> connections;

    friend class Listener;
};

namespace {

// ---- the connection ----

class WebSocketConnection : public Connection, public std::enable_shared_from_this<WebSocketConnection> {
public:
    WebSocketConnection(tcp::socket socket, std::uint64_t id, std::shared_ptr<Listener::Impl> owner)
        : _ws(std::move(socket)), _id(id), _owner(std::move(owner)), _idleTimer(_owner->io) {
        beast::error_code error;
        const tcp::endpoint remote = beast::get_lowest_layer(_ws).socket().remote_endpoint(error);
        _peer = error ? "?" : remote.address().to_string() + ":" + std::to_string(remote.port());
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), error);
    }

    void start() {
        beast::get_lowest_layer(_ws).expires_after(kHandshakeTimeout);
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

    bool isOpen() const override { return _state == State::Open; }
    std::uint64_t id() const override { return _id; }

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
        const bool deliver = _state == State::Open && _ws.got_binary();
        const std::string message = beast::buffers_to_string(_buffer.data());
        _buffer.consume(_buffer.size());
        if (deliver)
            _owner->handler.onMessage(shared_from_this(), message);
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

    void armIdleTimer() {
        _idleTimer.expires_at(_lastActivity + _owner->settings.idleTimeout);
        _idleTimer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error)
                self->onIdleTimer();
        });
    }

    void onIdleTimer() {
        if (_state != State::Open)
            return;
        if (std::chrono::steady_clock::now() - _lastActivity < _owner->settings.idleTimeout) {
            armIdleTimer();
            return;
        }
        Log::line("%s#%llu idle for too long", name(), static_cast<unsigned long long>(_id));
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

    websocket::stream<beast::tcp_stream> _ws;
    beast::flat_buffer _buffer;
    const std::uint64_t _id;
    std::shared_ptr<Listener::Impl> _owner;
    std::string _peer;
    State _state = State::Handshaking;
    std::deque<std::string> _outbox;
    std::size_t _queuedBytes = 0;
    bool _writing = false;
    const char* _abortReason = nullptr;
    asio::steady_timer _idleTimer;
    std::chrono::steady_clock::time_point _lastActivity;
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
        if (!error) {
            const std::uint64_t id = self->nextId++;
            auto connection = std::make_shared<WebSocketConnection>(std::move(socket), id, self);
            self->connections[id] = connection;
            connection->start();
        }
        self->acceptNext();
    });
}

void Listener::Impl::stop() {
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    auto open = connections;
    for (auto& [id, weak] : open) {
        if (auto connection = weak.lock())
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
