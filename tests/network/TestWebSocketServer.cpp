// A Beast WebSocket server for the client's tests.
//
// Sections:
//   1. Session  one accepted connection: optional TLS, the upgrade, then the mode's behaviour
//   2. Impl     the acceptor and the I/O loop
//   3. TestWebSocketServer

#include "TestWebSocketServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Mode = TestWebSocketServer::Mode;
// Plain Asio sockets rather than Beast's timed stream: the same behaviour, compiled much faster.
using PlainStream = websocket::stream<tcp::socket>;
using TlsStream = websocket::stream<ssl::stream<tcp::socket>>;

// ---- session ----

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    using Parking = std::vector<std::shared_ptr<void>>;

    // The trailing arguments build the stream: the socket alone for plain connections, the socket
    // and the TLS context for secure ones.
    template <class... StreamArgs>
    Session(Mode mode, std::atomic<int>& ended, Parking& parking, StreamArgs&&... streamArgs)
        : _mode(mode), _ended(ended), _parking(parking), _ws(std::forward<StreamArgs>(streamArgs)...) {}
    // Runs once the last handler holding the session is gone, so a failed handshake or upgrade
    // counts as an ended session too.
    ~Session() { ++_ended; }

    // Separate from the constructor because shared_from_this() works only once a shared_ptr owns
    // the session. With TLS the handshake must finish before the WebSocket upgrade can be read.
    void start() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            _ws.next_layer().async_handshake(ssl::stream_base::server,
                                             [self = this->shared_from_this()](beast::error_code error) {
                                                 if (!error)
                                                     self->accept();
                                             });
        } else {
            accept();
        }
    }

private:
    // Each pending operation holds the session through its handler. Returning on an error without
    // starting another one drops the last reference and ends the session.
    void accept() {
        _ws.async_accept([self = this->shared_from_this()](beast::error_code error) {
            if (error)
                return;
            // Without a read there is no handler left to keep the session alive, so parking it is
            // what keeps the connection open.
            if (self->_mode == Mode::IgnoreClose)
                return self->park();
            self->read();
        });
    }

    // Kept open, and never read again, until the server stops.
    void park() { _parking.push_back(this->shared_from_this()); }

    // Read, answer and write follow one another, so only one operation is under way at a time.
    void read() {
        _ws.async_read(_buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (!error)
                self->answer();
        });
    }

    void answer() {
        if (_mode == Mode::CloseOnMessage) {
            // The empty handler is there for its capture, which keeps the session alive until the
            // close has finished.
            _ws.async_close(websocket::close_code::normal, [self = this->shared_from_this()](beast::error_code) {});
            return;
        }
        // Sets the type of the outgoing message; false means binary.
        _ws.text(_mode == Mode::EchoAsText);
        _ws.async_write(_buffer.data(), [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            // The write uses the buffer until it completes, so it can be cleared only here, and it
            // must be before the next read appends to it. Otherwise an echo of five bytes followed
            // by one of a single byte would come back as six.
            self->_buffer.clear();
            if (!error)
                self->read();
        });
    }

    Mode _mode;
    std::atomic<int>& _ended;
    Parking& _parking;
    Stream _ws;
    beast::flat_buffer _buffer;
};

// ---- impl ----

} // namespace

class TestWebSocketServer::Impl {
public:
    // Binds to port 0, so the system picks a free one, and listens before returning. A client may
    // therefore connect before run() has started; its connection waits in the backlog.
    Impl(Mode mode, const std::optional<Tls>& tls, std::atomic<int>& ended) : _mode(mode), _ended(ended) {
        if (tls)
            loadCertificate(*tls);
        _acceptor.open(tcp::v4());
        _acceptor.set_option(asio::socket_base::reuse_address(true));
        _acceptor.bind({asio::ip::address_v4::loopback(), 0});
        _acceptor.listen();
        acceptNext();
    }

    std::uint16_t port() const { return _acceptor.local_endpoint().port(); }
    // The pending accept keeps the loop supplied with work, so this returns only after stop().
    void run() { _io.run(); }
    void stop() { _io.stop(); }

private:
    void loadCertificate(const Tls& tls) {
        _tls.emplace(ssl::context::tls_server);
        _tls->use_certificate_chain_file(tls.certificateFile);
        _tls->use_private_key_file(tls.keyFile, ssl::context::pem);
    }

    // Queues itself again after each connection, which lets one server take several in a row. An
    // error ends the chain.
    void acceptNext() {
        _acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error)
                return;
            startSession(std::move(socket));
            acceptNext();
        });
    }

    void startSession(tcp::socket socket) {
        if (_mode == Mode::SilentTcp) {
            // Holding the socket keeps the TCP connection open and silent. Destroying it would
            // close the connection, and the client would see that instead of running into its
            // timeout.
            _silent.push_back(std::move(socket));
        } else if (_tls) {
            std::make_shared<Session<TlsStream>>(_mode, _ended, _parking, std::move(socket), *_tls)->start();
        } else {
            std::make_shared<Session<PlainStream>>(_mode, _ended, _parking, std::move(socket))->start();
        }
    }

    asio::io_context _io; // first member: destroyed last, after every socket
    Mode _mode;
    std::atomic<int>& _ended;
    std::optional<ssl::context> _tls;
    tcp::acceptor _acceptor{_io};
    std::vector<tcp::socket> _silent;
    // Pointers to void let plain and TLS sessions share one list; each still destroys its real
    // type.
    std::vector<std::shared_ptr<void>> _parking;
};

// ---- TestWebSocketServer ----

TestWebSocketServer::TestWebSocketServer(Mode mode, std::optional<Tls> tls)
    : _impl(std::make_unique<Impl>(mode, tls, _endedSessions)) {
    // Read before the thread starts, so port() needs no lock afterwards.
    _port = _impl->port();
    _thread = std::thread([impl = _impl.get()] { impl->run(); });
}

TestWebSocketServer::~TestWebSocketServer() {
    // Must come before the join, since run() would otherwise keep waiting for connections. Only
    // after the join may the members that the thread uses go.
    _impl->stop();
    _thread.join();
}

std::uint16_t TestWebSocketServer::unusedPort() {
    asio::io_context io;
    // Port 0 makes the system choose. The acceptor closes when the function returns, which leaves
    // nobody listening on the port.
    tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}
