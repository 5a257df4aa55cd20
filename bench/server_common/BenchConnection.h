#pragma once

#include "server/net/Packet.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace google::protobuf {
class MessageLite;
}

// One WebSocket connection of a load program to the sandbox server on loopback: its packets
// go out one at a time in the order written, and each one read is decoded and handed on.
// Beast stays inside the .cpp, so the programs that use this compile quickly.
class BenchConnection : public std::enable_shared_from_this<BenchConnection> {
public:
    struct Handlers {
        // Connected and upgraded: packets may be written from now on.
        std::function<void()> ready;
        std::function<void(const server::Packet&)> packet;
        // Connect, handshake, write or read failed, or a packet did not decode; the read loop
        // ends on it. Not called for the end of a connection closed from this side.
        std::function<void(const std::string&)> failed;
    };

    static std::shared_ptr<BenchConnection> open(boost::asio::io_context& io, std::uint16_t port, Handlers handlers);
    ~BenchConnection();

    void write(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
               const google::protobuf::MessageLite* body = nullptr);
    // A normal WebSocket close.
    void close();
    // Drops the socket at once; nothing more is written.
    void drop();

private:
    struct Stream;

    BenchConnection(boost::asio::io_context& io, Handlers handlers);
    void connect(std::uint16_t port);
    void handshake(std::uint16_t port);
    void writeNext();
    void readNext();
    void onMessage();

    std::unique_ptr<Stream> _stream;
    Handlers _handlers;
    std::deque<std::string> _outbox;
    bool _writing = false;
    bool _closing = false;
    bool _dropped = false;
};
