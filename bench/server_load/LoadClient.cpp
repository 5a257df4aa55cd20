// Sections: the gate, the login steps, playing, bookkeeping.
#include "LoadClient.h"

#include "WeakCallback.h"

#include "PB/message.pb.h"

#include <algorithm>

namespace asio = boost::asio;

namespace {

// Plays one client against the server from login to leaving the room, driven by callbacks from
// BenchLogin and by its own 250 ms timer. Sending a request notes the time under its kind in
// _pending; the matching reply goes through answered, which takes the entry out and can record the
// latency. tick looks for overdue entries and sends what is due, while _stage decides what may
// still be sent. A normal end and a failure both pass through finish, which acts once.
constexpr auto kReplyTimeout = std::chrono::seconds(10);
constexpr auto kTick = std::chrono::milliseconds(250);
constexpr auto kHeartbeatEvery = std::chrono::seconds(10);

} // namespace

LoadClient::LoadClient(asio::io_context& io, Settings settings, LoadReport& report)
    : _io(io), _settings(std::move(settings)), _report(report), _random(_settings.seed), _ticker(io) {}

// ---- the gate ----

void LoadClient::send(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                      const google::protobuf::MessageLite* body, Request request) {
    // There is one moment per kind, so a second request of a kind still unanswered would overwrite
    // the first one's time; tick checks the map before it repeats one.
    _pending[request] = std::chrono::steady_clock::now();
    _session->gate().write(id1, id2, code, body);
}

// ---- the login steps ----

void LoadClient::start() {
    _started = std::chrono::steady_clock::now();
    // The client must already be owned by a shared_ptr, so this cannot move into the constructor.
    // The timer's handler keeps this pointer, and with it the client, until the wait ends.
    const std::shared_ptr<LoadClient> self = shared_from_this();
    _session = BenchLogin::start(_io, _settings.loginPort, _settings.deviceId,
                                 {weakCallback(self, &LoadClient::onLoginSent),
                                  weakCallback(self, &LoadClient::onDeviceAccepted),
                                  weakCallback(self, &LoadClient::onLoggedIn),
                                  weakCallback(self, &LoadClient::onGateReply), weakCallback(self, &LoadClient::fail)});
    _ticker.expires_after(kTick);
    _ticker.async_wait([self](boost::system::error_code error) {
        if (!error)
            self->tick();
    });
}

void LoadClient::onLoginSent(BenchLogin::Step step) {
    _pending[step == BenchLogin::Step::Device ? Request::Login : Request::GateLogin] = std::chrono::steady_clock::now();
}

void LoadClient::onDeviceAccepted() {
    _pending.erase(Request::Login);
    _stage = Stage::EnteringGate;
}

// ---- playing ----

void LoadClient::onLoggedIn() {
    // Null stats close the request without a sample; the login time below counts from _started and
    // so covers both steps.
    answered(Request::GateLogin, nullptr);
    _report.login.add(std::chrono::steady_clock::now() - _started);
    _report.lastLogin = std::max(_report.lastLogin, std::chrono::steady_clock::now());
    _stage = Stage::Playing;
    msg_c2g_get_user_info info;
    info.set_uid(_session->uid());
    send(4, 3, 0, &info, Request::UserInfo);
    msg_c2g_enter_room_req enter;
    enter.set_game(_settings.game);
    enter.set_roomsubtype(1);
    enter.set_roomlv(1);
    send(3, 5, 19, &enter, Request::EnterRoom);
    const auto now = std::chrono::steady_clock::now();
    _nextHeartbeat = now + kHeartbeatEvery;
    // The seeded random part spreads the clients out: the first chat line falls due 1000 to 3999
    // ms from now, the next profile request 3000 to 8999 ms.
    _nextChat = now + std::chrono::milliseconds(1000 + _random() % 3000);
    _nextUserInfo = now + std::chrono::milliseconds(3000 + _random() % 6000);
}

void LoadClient::onGateReply(const server::Packet& packet) {
    const std::uint16_t code = packet.code;
    switch (server::packetKey(packet.id1, packet.id2)) {
    case server::packetKey(2, 4): answered(Request::Heartbeat, &_report.heartbeat); return;
    case server::packetKey(4, 4):
        if (code != 0)
            fail("user info refused with code " + std::to_string(code));
        answered(Request::UserInfo, &_report.userInfo);
        return;
    case server::packetKey(3, 6):
        if (code != 20) {
            fail("room entry refused with code " + std::to_string(code));
            return;
        }
        answered(Request::EnterRoom, &_report.enterRoom);
        // This leaves no entry in _pending, so no reply to it is awaited or timed.
        _session->gate().write(7, 1, 0);
        return;
    case server::packetKey(7, 5): {
        msg_g2c_room_chat line;
        // Only this client's latest line closes the chat request: the uid rules out other players,
        // and the running number in the text rules out its own earlier lines.
        if (line.ParseFromString(packet.body) && line.uid() == _session->uid() && line.msg() == _lastChat)
            answered(Request::Chat, &_report.chat);
        return;
    }
    case server::packetKey(7, 7):
        answered(Request::Leave, nullptr);
        finish();
        return;
    default: return; // joins, leaves and attribute updates of the room
    }
}

void LoadClient::tick() {
    if (_stage == Stage::Done)
        return;
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [request, sent] : _pending) {
        // This is checked once per tick, so a missing reply is noticed slightly after 10 s. The
        // message gives the position in the enum, for example 3 for EnterRoom.
        if (now - sent > kReplyTimeout) {
            fail("no reply within 10 s to request kind " + std::to_string(static_cast<int>(request)));
            return;
        }
    }
    // Leaving starts only from Playing, so a client still logging in at the end completes its
    // login first and leaves on a later tick.
    if (_stage == Stage::Playing && now >= _settings.end) {
        _stage = Stage::Leaving;
        send(7, 6, 0, nullptr, Request::Leave);
    } else if (_stage == Stage::Playing) {
        if (now >= _nextHeartbeat && !_pending.count(Request::Heartbeat)) {
            send(2, 3, 0, nullptr, Request::Heartbeat);
            // The next one counts from the due time, not from now: a heartbeat due at 10 s but
            // sent at 10.2 s is still followed by one due at 20 s.
            _nextHeartbeat += kHeartbeatEvery;
        }
        // No line is sent until the room entry has been answered.
        if (now >= _nextChat && !_pending.count(Request::Chat) && !_pending.count(Request::EnterRoom)) {
            msg_c2g_room_chat line;
            _lastChat = "line " + std::to_string(++_chats) + " from " + std::to_string(_session->uid());
            line.set_msg(_lastChat);
            send(7, 4, 0, &line, Request::Chat);
            _nextChat = now + std::chrono::milliseconds(2000 + _random() % 2000);
        }
        if (now >= _nextUserInfo && !_pending.count(Request::UserInfo)) {
            msg_c2g_get_user_info info;
            info.set_uid(_session->uid());
            send(4, 3, 0, &info, Request::UserInfo);
            _nextUserInfo = now + std::chrono::milliseconds(5000 + _random() % 4000);
        }
    }
    // The returns above skip this, so a finished client no longer keeps its loop busy with ticks.
    _ticker.expires_after(kTick);
    _ticker.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error)
            self->tick();
    });
}

// ---- bookkeeping ----

void LoadClient::answered(Request request, LatencyStats* stats) {
    const auto sent = _pending.find(request);
    // A reply with no open request leaves the figures alone.
    if (sent == _pending.end())
        return;
    if (stats) {
        const auto latency = std::chrono::steady_clock::now() - sent->second;
        stats->add(latency);
        _report.others.push_back({sent->second, latency});
    }
    _pending.erase(sent);
}

void LoadClient::fail(const std::string& what) {
    if (_stage == Stage::Done)
        return;
    _report.error(_settings.deviceId + ": " + what);
    finish();
}

void LoadClient::finish() {
    if (_stage == Stage::Done)
        return;
    // The stage is set before the drop, so a fail called during it returns at once and nothing is
    // counted twice. Failed clients count as finished too.
    _stage = Stage::Done;
    ++_report.finished;
    _ticker.cancel();
    // The session is still null if the login fails before BenchLogin::start has returned.
    if (_session)
        _session->drop();
}
