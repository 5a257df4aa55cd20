/*
 * Turns asynchronous WebSocket I/O into blocking calls for tests. Sends and waits pump one
 * io_context on the caller's thread, and while it is pumped a pending read parses messages into an
 * inbox that the waits search. Nothing is received between calls. A failed read or write sets the
 * closed flag for good, which drops later writes and ends a wait for a packet early.
 */
#include "TestClient.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The header is four 16-bit fields, low byte first, so 0x0102 goes out as 02 01. The last field
// holds the body size, which must fit in 16 bits for the length to be true.
std::string frame(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const std::string& body) {
    std::string bytes(8, '\0');
    const std::uint16_t fields[4] = {id1, id2, code, static_cast<std::uint16_t>(body.size())};
    for (int i = 0; i < 4; ++i) {
        bytes[2 * i] = static_cast<char>(fields[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(fields[i] >> 8);
    }
    return bytes + body;
}

// The unsigned casts matter: a byte of 0xFF held in a signed char would widen to -1 and set every
// higher bit. Callers make sure that both bytes exist.
std::uint16_t field(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

} // namespace

class TestClient::Impl {
public:
    Impl() : ws(io) {}

    bool connect(std::uint16_t port, const std::string& from) {
        beast::error_code error;
        // The socket is opened by hand so that it can be bound to the chosen local address before
        // connecting. Port 0 lets the system pick a free one, and each step runs only if the one
        // before it succeeded.
        tcp::socket& socket = beast::get_lowest_layer(ws).socket();
        socket.open(tcp::v4(), error);
        if (!error)
            socket.bind(tcp::endpoint(asio::ip::make_address(from), 0), error);
        if (!error)
            beast::get_lowest_layer(ws).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
        if (!error)
            ws.handshake("127.0.0.1:" + std::to_string(port), "/", error);
        if (error)
            return false;
        ws.binary(true);
        // A message above 1 MiB fails the read, which then counts as a closed connection.
        ws.read_message_max(1 << 20);
        return true;
    }

    void write(const std::string& bytes, bool binary) {
        if (closed)
            return;
        ws.binary(binary);
        bool done = false;
        ws.async_write(asio::buffer(bytes), [&](beast::error_code error, std::size_t) {
            done = true;
            if (error)
                closed = true;
        });
        // Pumping also keeps a read going, so packets that arrive during a send land in the inbox.
        pumpUntil([&] { return done; }, std::chrono::seconds(5));
        ws.binary(true);
    }

    // Runs the I/O until `condition` holds or the time is up; a read is always pending.
    template <class Condition>
    bool pumpUntil(Condition condition, std::chrono::steady_clock::duration timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The condition is tested before any I/O, so a packet already in the inbox is found at
        // once. At most one handler runs between tests.
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            readNext();
            io.restart();
            io.run_one_until(deadline);
        }
        return true;
    }

    void readNext() {
        // A stream allows only one outstanding read, so the flag keeps a second from starting.
        if (reading || closed)
            return;
        reading = true;
        ws.async_read(buffer, [this](beast::error_code error, std::size_t) {
            reading = false;
            if (error) {
                closed = true;
                return;
            }
            const std::string bytes = beast::buffers_to_string(buffer.data());
            // Reads append to the buffer, so it must be emptied or the next message would begin
            // with this one.
            buffer.consume(buffer.size());
            EXPECT_GE(bytes.size(), 8u) << "the server sent a message shorter than a header";
            // EXPECT_GE records a failure but carries on, so this return is what protects the
            // header reads below.
            if (bytes.size() < 8)
                return;
            EXPECT_EQ(bytes.size(), 8u + field(bytes, 6)) << "the server's length field is wrong";
            inbox.push_back({field(bytes, 0), field(bytes, 2), field(bytes, 4), bytes.substr(8)});
        });
    }

    std::optional<ServerPacket> take(std::uint16_t id1, std::uint16_t id2) {
        for (auto it = inbox.begin(); it != inbox.end(); ++it) {
            if (it->id1 == id1 && it->id2 == id2) {
                // Copied first, because erasing destroys the element.
                ServerPacket packet = *it;
                inbox.erase(it);
                return packet;
            }
        }
        return std::nullopt;
    }

    // Declared before the stream that is built on it, and so destroyed after it.
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    std::deque<ServerPacket> inbox;
    bool reading = false;
    bool closed = false;
};

TestClient::TestClient(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

TestClient::~TestClient() {
    if (_impl->closed)
        return;
    // Drops the TCP connection without a WebSocket closing handshake.
    beast::error_code ignored;
    beast::get_lowest_layer(_impl->ws).socket().close(ignored);
}

std::unique_ptr<TestClient> TestClient::connect(std::uint16_t port, const std::string& from) {
    auto impl = std::make_unique<Impl>();
    if (!impl->connect(port, from))
        return nullptr;
    return std::unique_ptr<TestClient>(new TestClient(std::move(impl)));
}

void TestClient::send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                      const google::protobuf::MessageLite* body) {
    // Without a body the packet is a bare header with length 0. Partial serialising skips the
    // check for required fields, so incomplete messages can be sent too.
    std::string serialised;
    if (body)
        body->SerializePartialToString(&serialised);
    _impl->write(frame(id1, id2, code, serialised), true);
}

void TestClient::sendRaw(const std::string& bytes, bool binary) { _impl->write(bytes, binary); }

std::optional<ServerPacket> TestClient::waitFor(std::uint16_t id1, std::uint16_t id2, Duration timeout) {
    std::optional<ServerPacket> found;
    _impl->pumpUntil(
        [&] {
            // The inbox is searched before the closed flag is read, so a packet that came in ahead
            // of the close is still returned.
            found = _impl->take(id1, id2);
            return found.has_value() || _impl->closed;
        },
        timeout);
    return found;
}

bool TestClient::nothingFor(std::uint16_t id1, std::uint16_t id2, Duration quiet) {
    // A packet already kept in the inbox counts as well, and finding one removes it. A closed
    // connection ends the wait early with true.
    return !waitFor(id1, id2, quiet).has_value();
}

bool TestClient::waitClosed(Duration timeout) {
    return _impl->pumpUntil([&] { return _impl->closed; }, timeout);
}

// A close by the server shows here only after a send or a wait has pumped the I/O.
bool TestClient::isOpen() const { return !_impl->closed; }

void TestClient::clear() { _impl->inbox.clear(); }

void TestClient::clear(std::uint16_t id1, std::uint16_t id2) {
    while (_impl->take(id1, id2)) {}
}
