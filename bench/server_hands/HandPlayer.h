#pragma once

#include "BenchLogin.h"

#include <chrono>
#include <cstdint>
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
        // The first result after the end of play: this player's count is final.
        std::function<void()> finished;
        std::function<void(const std::string&)> failed;
    };

    HandPlayer(boost::asio::io_context& io, Settings settings);
    void start();
    // Plays until `end`; hands settled before then are counted.
    void play(std::chrono::steady_clock::time_point end);
    int hands() const { return _hands; }

private:
    enum class Stage { LoggingIn, EnteringGate, Seating, Seated, Dealing, Drawing, Done };

    void onDeviceAccepted();
    void onLoggedIn();
    void onGatePacket(const server::Packet& packet);
    void deal();
    void fail(const std::string& what);

    boost::asio::io_context& _io;
    Settings _settings;
    Stage _stage = Stage::LoggingIn;
    std::shared_ptr<BenchLogin> _session;
    std::chrono::steady_clock::time_point _end;
    int _hands = 0;
};
