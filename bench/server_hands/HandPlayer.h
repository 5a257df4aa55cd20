#pragma once

#include <google/protobuf/message_lite.h>

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

// One video poker player: device login, gate login, a level-1 table, then hand after hand
// (deal, draw holding nothing, the own result) as fast as the replies come, once told to play.
class HandPlayer : public std::enable_shared_from_this<HandPlayer> {
public:
    struct Settings {
        std::uint16_t loginPort = 0;
        std::string deviceId;
        std::int64_t bet = 0;
        std::function<void()> seated;
        std::function<void(const std::string&)> failed;
    };

    HandPlayer(boost::asio::io_context& io, Settings settings);
    void start();
    // Plays until `end`; hands settled before then are counted.
    void play(std::chrono::steady_clock::time_point end);
    int hands() const { return _hands; }

private:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;
    enum class Stage { LoggingIn, EnteringGate, Seating, Seated, Dealing, Drawing, Done };

    struct Connection {
        explicit Connection(boost::asio::io_context& io) : stream(io) {}
        Stream stream;
        boost::beast::flat_buffer buffer;
        std::deque<std::string> outbox;
        bool writing = false;
    };

    void open(std::unique_ptr<Connection>& connection, std::uint16_t port, std::function<void()> ready);
    void write(Connection& connection, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
               const google::protobuf::MessageLite* body = nullptr);
    void writeNext(Connection& connection);
    void readNext(Connection& connection);
    void onLoginReply(std::uint16_t code, const std::string& body);
    void onGatePacket(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const std::string& body);
    void deal();
    void fail(const std::string& what);

    boost::asio::io_context& _io;
    Settings _settings;
    Stage _stage = Stage::LoggingIn;
    std::unique_ptr<Connection> _login;
    std::unique_ptr<Connection> _gate;
    std::int32_t _uid = 0;
    std::chrono::steady_clock::time_point _end;
    int _hands = 0;
};
