/*
 * Runs one WebSocket client over Beast as a chain of asynchronous steps on the caller's
 * io_context. The TCP connect leads to the handshake, and a finished handshake starts the first
 * read and then reports ready. From there a read loop rearms itself after each decoded packet,
 * while a write loop drains the outbox. The two share plain flags and a queue without a lock, so
 * the public calls and the io_context's handlers must run on one thread.
 */
#include "BenchConnection.h"

#include "server/net/PacketCodec.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// The buffer lives beside the socket because async_read fills it until its handler runs, long
// after the call that started the read has returned.
struct BenchConnection::Stream {
    explicit Stream(asio::io_context& io) : websocket(io) {}
    beast::websocket::stream<beast::tcp_stream> websocket;
    beast::flat_buffer buffer;
};

BenchConnection::BenchConnection(asio::io_context& io, Handlers handlers)
    : _stream(std::make_unique<Stream>(io)), _handlers(std::move(handlers)) {}

// Defined here, where Stream is complete, because the unique_ptr has to be able to delete it.
BenchConnection::~BenchConnection() = default;

std::shared_ptr<BenchConnection> BenchConnection::open(asio::io_context& io, std::uint16_t port, Handlers handlers) {
    // The constructor is private, so make_shared cannot be used. A shared_ptr must own the object
    // before connect() runs, since shared_from_this() throws without one.
    std::shared_ptr<BenchConnection> connection(new BenchConnection(io, std::move(handlers)));
    connection->connect(port);
    return connection;
}

// Every pending operation holds the connection, so none outlives its stream.
void BenchConnection::connect(std::uint16_t port) {
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    beast::get_lowest_layer(_stream->websocket)
        .async_connect(endpoint, [self = shared_from_this(), port](beast::error_code error) {
            if (error) {
                self->_handlers.failed("connect: " + error.message());
                return;
            }
            self->handshake(port);
        });
}

void BenchConnection::handshake(std::uint16_t port) {
    _stream->websocket.async_handshake("127.0.0.1:" + std::to_string(port), "/",
                                       [self = shared_from_this()](beast::error_code error) {
                                           if (error) {
                                               self->_handlers.failed("handshake: " + error.message());
                                               return;
                                           }
                                           // Beast sends text messages by default, and those must
                                           // be valid UTF-8, which encoded packets need not be.
                                           self->_stream->websocket.binary(true);
                                           self->readNext();
                                           self->_handlers.ready();
                                       });
}

void BenchConnection::write(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                            const google::protobuf::MessageLite* body) {
    // The body is encoded before this returns, so the caller may reuse or destroy it at once.
    _outbox.push_back(server::PacketCodec::encode(id1, id2, code, body));
    writeNext();
}

void BenchConnection::writeNext() {
    // Beast allows one async_write at a time. Of three packets written in a row, the first starts
    // here and the other two wait until its completion handler calls this again.
    if (_writing || _outbox.empty() || _dropped)
        return;
    _writing = true;
    // The buffer only points at the front string, so that string must stay in the queue until the
    // handler runs. Pushing more packets onto a deque does not move it.
    _stream->websocket.async_write(asio::buffer(_outbox.front()),
                                   [self = shared_from_this()](beast::error_code error, std::size_t) {
                                       self->_writing = false;
                                       if (error) {
                                           self->_handlers.failed("write: " + error.message());
                                           return;
                                       }
                                       self->_outbox.pop_front();
                                       self->writeNext();
                                   });
}

void BenchConnection::readNext() {
    _stream->websocket.async_read(_stream->buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            // A read ends with an error after close() or drop() too, and that end is expected, so
            // it is not reported.
            if (!self->_closing && !self->_dropped)
                self->_handlers.failed("connection lost: " + error.message());
            return;
        }
        self->onMessage();
    });
}

void BenchConnection::onMessage() {
    const std::string bytes = beast::buffers_to_string(_stream->buffer.data());
    // async_read appends to the buffer, so without this the next message would be decoded with the
    // old bytes in front of it.
    _stream->buffer.consume(_stream->buffer.size());
    const std::optional<server::Packet> packet = server::PacketCodec::decode(bytes);
    if (!packet) {
        _handlers.failed("malformed packet from the server");
        return;
    }
    // The next read starts only after the handler returns, which keeps packets in order. The
    // packet is a local, so a handler that needs it later has to copy it.
    _handlers.packet(*packet);
    readNext();
}

void BenchConnection::close() {
    if (_closing || _dropped)
        return;
    _closing = true;
    // The empty handler still matters: it holds the connection until the closing handshake is
    // over.
    _stream->websocket.async_close(beast::websocket::close_code::normal,
                                   [self = shared_from_this()](beast::error_code) {});
}

void BenchConnection::drop() {
    // Set before the socket closes, because closing makes the pending read fail and its handler
    // looks at this flag.
    _dropped = true;
    beast::error_code ignored;
    beast::get_lowest_layer(_stream->websocket).socket().close(ignored);
}
