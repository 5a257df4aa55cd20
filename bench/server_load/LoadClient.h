#pragma once

#include "BenchLogin.h"
#include "LoadReport.h"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

// One simulated player: device login, gate login, its profile, a room, then heartbeats every
// 10 s, a chat line every few seconds and a profile request now and then until the run ends;
// then it leaves the room. Every reply is timed; anything unexpected is an error.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    struct Settings {
        std::uint16_t loginPort = 0;
        std::chrono::steady_clock::time_point end;
        std::string deviceId;
        int game = 1;
        unsigned seed = 0;
    };

    LoadClient(boost::asio::io_context& io, Settings settings, LoadReport& report);
    void start();
    bool done() const { return _stage == Stage::Done; }

private:
    enum class Stage { LoggingIn, EnteringGate, Playing, Leaving, Done };
    enum class Request { Login, GateLogin, UserInfo, EnterRoom, Heartbeat, Chat, Leave };

    // A request on the gate whose reply is timed; a packet that has none goes straight to the gate.
    void send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const google::protobuf::MessageLite* body,
              Request request);
    void onLoginSent(BenchLogin::Step step);
    void onDeviceAccepted();
    void onLoggedIn();
    void onGateReply(const server::Packet& packet);
    void tick();
    void answered(Request request, LatencyStats* stats);
    void fail(const std::string& what);
    void finish();

    boost::asio::io_context& _io;
    Settings _settings;
    LoadReport& _report;
    std::mt19937 _random;
    Stage _stage = Stage::LoggingIn;
    std::shared_ptr<BenchLogin> _session;
    boost::asio::steady_timer _ticker;
    std::chrono::steady_clock::time_point _started;
    std::map<Request, std::chrono::steady_clock::time_point> _pending;
    std::chrono::steady_clock::time_point _nextHeartbeat;
    std::chrono::steady_clock::time_point _nextChat;
    std::chrono::steady_clock::time_point _nextUserInfo;
    std::string _lastChat;
    int _chats = 0;
};
