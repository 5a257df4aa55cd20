// BeastWebSocket: the WebSocket client over Boost.Beast and Asio.
//
// Sections:
//   1. Connection      one connection on its I/O thread: resolve, connect, TLS, upgrade, the
//                      read loop, the write queue and the close handshake
//   2. Worker          what the main thread and the I/O thread share
//   3. BeastWebSocket  the socket's transport hooks

#include "engine/network/BeastWebSocket.h"

#include "engine/network/WebSocketChannel.h"
#include "engine/network/WebSocketUrl.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Bytes = std::vector<std::uint8_t>;
using ErrorCode = WebSocket::ErrorCode;
using Settings = BeastWebSocket::Settings;
// Plain Asio sockets under the WebSocket layer: Beast's timed tcp_stream nearly doubles the
// compile time, and the connect deadline plus Beast's close limit already do its job.
using PlainStream = websocket::stream<tcp::socket>;
using TlsStream = websocket::stream<ssl::stream<tcp::socket>>;

// How long the main thread waits, past the close time-out, for the I/O thread to wind down.
constexpr std::chrono::milliseconds kShutdownGrace{250};

// ---- connection ----

// Built on the main thread before its I/O thread starts; from then on touched only by
// handlers running in its own io_context, so it needs no locks.
class Connection {
public:
    virtual ~Connection() = default;

    asio::io_context& context() { return _io; }
    virtual void start() = 0;
    virtual void send(Bytes message) = 0;
    // The socket no longer listens: end without events, after the close handshake if open.
    virtual void beginClose() = 0;

protected:
    Connection(WebSocketUrl url, const Settings& settings, std::shared_ptr<WebSocketChannel> channel)
        : _url(std::move(url)), _settings(settings), _channel(std::move(channel)) {}

    // Both report the end at most once and stop the loop; what is still pending is dropped
    // when the connection is destroyed, which also closes the TCP connection.
    void fail(ErrorCode error) {
        if (!_done) {
            _channel->postError(error);
            _channel->postClose();
        }
        _done = true;
        _io.stop();
    }
    void finish() {
        if (!_done)
            _channel->postClose();
        _done = true;
        _io.stop();
    }

    asio::io_context _io; // first member: every I/O object is destroyed before it
    WebSocketUrl _url;
    Settings _settings;
    std::shared_ptr<WebSocketChannel> _channel;
    bool _done = false; // the end was reported, or the socket stopped listening
};

bool isIpAddress(const std::string& host) {
    beast::error_code error;
    asio::ip::make_address(host, error);
    return !error;
}

template <class Stream>
class Session final : public Connection {
public:
    Session(WebSocketUrl url, const Settings& settings, std::shared_ptr<WebSocketChannel> channel);

    void start() override;
    void send(Bytes message) override;
    void beginClose() override;

private:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

    bool loadTrust();
    void onDeadline(beast::error_code error);
    void onResolved(beast::error_code error, const tcp::resolver::results_type& endpoints);
    void onConnected(beast::error_code error);
    void startTls();
    void upgrade();
    void onUpgraded(beast::error_code error);
    void readNext();
    void onRead(beast::error_code error);
    void writeNext();
    void onWritten(beast::error_code error);
    void closeHandshake();

    std::optional<ssl::context> _tls; // wss:// only
    bool _trustLoaded = true;
    tcp::resolver _resolver{_io};
    asio::steady_timer _deadline{_io};
    std::optional<Stream> _ws;
    beast::flat_buffer _inbox;
    std::deque<Bytes> _outbox; // the front one is being written
    bool _open = false;
    bool _closing = false;
};

template <class Stream>
Session<Stream>::Session(WebSocketUrl url, const Settings& settings, std::shared_ptr<WebSocketChannel> channel)
    : Connection(std::move(url), settings, std::move(channel)) {
    if constexpr (kTls) {
        // The context must be complete before the stream makes its TLS session from it.
        _tls.emplace(ssl::context::tls_client);
        _trustLoaded = loadTrust();
        _ws.emplace(_io, *_tls);
    } else {
        _ws.emplace(_io);
    }
}

template <class Stream>
bool Session<Stream>::loadTrust() {
    beast::error_code error;
    _tls->set_verify_mode(ssl::verify_peer, error);
    _tls->set_default_verify_paths(error);
    if (error)
        return false;
    for (const auto& file : _settings.extraCaFiles) {
        _tls->load_verify_file(file, error);
        if (error)
            return false;
    }
    return true;
}

template <class Stream>
void Session<Stream>::start() {
    if (!_trustLoaded)
        return fail(ErrorCode::ConnectionFailure);
    _deadline.expires_after(_settings.connectTimeout);
    _deadline.async_wait([this](beast::error_code error) { onDeadline(error); });
    _resolver.async_resolve(_url.host(), std::to_string(_url.port()),
                            [this](beast::error_code error, const tcp::resolver::results_type& endpoints) {
                                onResolved(error, endpoints);
                            });
}

template <class Stream>
void Session<Stream>::onDeadline(beast::error_code error) {
    if (error || _open)
        return;
    fail(ErrorCode::TimeOut);
}

template <class Stream>
void Session<Stream>::onResolved(beast::error_code error, const tcp::resolver::results_type& endpoints) {
    if (_done)
        return;
    if (error)
        return fail(ErrorCode::ConnectionFailure);
    asio::async_connect(beast::get_lowest_layer(*_ws), endpoints,
                        [this](beast::error_code error, const tcp::endpoint&) { onConnected(error); });
}

template <class Stream>
void Session<Stream>::onConnected(beast::error_code error) {
    if (_done)
        return;
    if (error)
        return fail(ErrorCode::ConnectionFailure);
    if constexpr (kTls) {
        startTls();
    } else {
        upgrade();
    }
}

template <class Stream>
void Session<Stream>::startTls() {
    auto& tls = _ws->next_layer();
    tls.set_verify_mode(ssl::verify_peer);
    tls.set_verify_callback(ssl::host_name_verification(_url.host()));
    // Servers that host several names pick the certificate by SNI; IP literals are not sent.
    if (!isIpAddress(_url.host()) && !SSL_set_tlsext_host_name(tls.native_handle(), _url.host().c_str())) {
        return fail(ErrorCode::ConnectionFailure);
    }
    tls.async_handshake(ssl::stream_base::client, [this](beast::error_code error) {
        if (_done)
            return;
        if (error)
            return fail(ErrorCode::ConnectionFailure);
        upgrade();
    });
}

template <class Stream>
void Session<Stream>::upgrade() {
    _ws->read_message_max(WebSocket::kMaxIncomingMessage);
    _ws->binary(true);
    _ws->async_handshake(_url.hostHeader(), _url.target(), [this](beast::error_code error) { onUpgraded(error); });
}

template <class Stream>
void Session<Stream>::onUpgraded(beast::error_code error) {
    if (_done)
        return;
    if (error)
        return fail(ErrorCode::ConnectionFailure);
    _open = true;
    _deadline.cancel();
    // Beast's handshake limit also bounds every close handshake from here on: ours, the
    // peer's, and the one Beast starts itself when it refuses an oversized message.
    websocket::stream_base::timeout limits{};
    limits.handshake_timeout = _settings.closeTimeout;
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    _ws->set_option(limits);
    _channel->postOpen();
    readNext();
}

template <class Stream>
void Session<Stream>::readNext() {
    _ws->async_read(_inbox, [this](beast::error_code error, std::size_t) { onRead(error); });
}

template <class Stream>
void Session<Stream>::onRead(beast::error_code error) {
    if (_done)
        return;
    if (error == websocket::error::closed)
        return finish();
    if (error == websocket::error::message_too_big)
        return fail(ErrorCode::MessageTooLarge);
    if (error)
        return fail(ErrorCode::Unknown);
    const auto data = _inbox.cdata();
    const auto* begin = static_cast<const std::uint8_t*>(data.data());
    _channel->postMessage(Bytes(begin, begin + data.size()), _ws->got_binary());
    _inbox.clear();
    readNext();
}

template <class Stream>
void Session<Stream>::send(Bytes message) {
    if (_done || !_open)
        return;
    _outbox.push_back(std::move(message));
    if (_outbox.size() == 1)
        writeNext();
}

template <class Stream>
void Session<Stream>::writeNext() {
    _ws->async_write(asio::buffer(_outbox.front()), [this](beast::error_code error, std::size_t) { onWritten(error); });
}

template <class Stream>
void Session<Stream>::onWritten(beast::error_code error) {
    _outbox.pop_front();
    if (error)
        return fail(ErrorCode::Unknown);
    if (!_outbox.empty())
        return writeNext();
    if (_closing)
        closeHandshake();
}

template <class Stream>
void Session<Stream>::beginClose() {
    if (_done)
        return;
    _done = true;
    if (!_open)
        return _io.stop();
    // Messages already handed over still go out before the close frame.
    _closing = true;
    if (_outbox.empty())
        closeHandshake();
}

template <class Stream>
void Session<Stream>::closeHandshake() {
    _ws->async_close(websocket::close_code::normal, [this](beast::error_code) { _io.stop(); });
}

std::unique_ptr<Connection> makeConnection(const WebSocketUrl& url, const Settings& settings,
                                           std::shared_ptr<WebSocketChannel> channel) {
    if (url.isSecure())
        return std::make_unique<Session<TlsStream>>(url, settings, std::move(channel));
    return std::make_unique<Session<PlainStream>>(url, settings, std::move(channel));
}

} // namespace

// ---- worker ----

// The main thread reaches the connection only through here, and only while its loop runs.
class BeastWebSocket::Worker {
public:
    explicit Worker(Connection& connection) : _connection(&connection) {}

    // The I/O thread's body.
    void run(std::unique_ptr<Connection> connection) {
        connection->context().run();
        setStopped();
        connection.reset(); // can wait for a name lookup still running in Asio's resolver thread
        setFinished();
    }

    void post(std::function<void(Connection&)> task) {
        std::lock_guard lock(_mutex);
        if (!_connection)
            return;
        asio::post(_connection->context(), [connection = _connection, task = std::move(task)] { task(*connection); });
    }

    void stop() {
        std::lock_guard lock(_mutex);
        if (_connection)
            _connection->context().stop();
    }

    bool waitUntilStopped(std::chrono::milliseconds limit) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, limit, [this] { return _connection == nullptr; });
    }

    bool waitUntilFinished(std::chrono::milliseconds limit) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, limit, [this] { return _finished; });
    }

private:
    void setStopped() {
        std::lock_guard lock(_mutex);
        _connection = nullptr;
        _changed.notify_all();
    }
    void setFinished() {
        std::lock_guard lock(_mutex);
        _finished = true;
        _changed.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    Connection* _connection; // null once its loop has stopped
    bool _finished = false;  // the connection is destroyed
};

// ---- BeastWebSocket ----

RefPtr<BeastWebSocket> BeastWebSocket::create() { return create(Settings{}); }

RefPtr<BeastWebSocket> BeastWebSocket::create(Settings settings) {
    return RefPtr<BeastWebSocket>(new BeastWebSocket(std::move(settings)));
}

BeastWebSocket::~BeastWebSocket() { BeastWebSocket::stopTransport(); }

void BeastWebSocket::startTransport(const WebSocketUrl& url, std::shared_ptr<WebSocketChannel> channel) {
    auto connection = makeConnection(url, _settings, std::move(channel));
    connection->start();
    _worker = std::make_shared<Worker>(*connection);
    _thread = std::thread(
        [worker = _worker, connection = std::move(connection)]() mutable { worker->run(std::move(connection)); });
}

void BeastWebSocket::sendOnTransport(std::vector<std::uint8_t> message) {
    if (!_worker)
        return;
    _worker->post(
        [message = std::move(message)](Connection& connection) mutable { connection.send(std::move(message)); });
}

void BeastWebSocket::stopTransport() {
    if (!_worker)
        return;
    _worker->post([](Connection& connection) { connection.beginClose(); });
    if (!_worker->waitUntilStopped(_settings.closeTimeout + kShutdownGrace))
        _worker->stop();
    // Only a name lookup that the system resolver keeps busy can hold the thread longer; it
    // then ends on its own, and nothing it does reaches the socket any more.
    if (_worker->waitUntilFinished(kShutdownGrace)) {
        _thread.join();
    } else {
        _thread.detach();
    }
    _worker.reset();
}

} // namespace engine
