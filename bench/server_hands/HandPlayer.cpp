// Sections: the login steps, the hands.
#include "HandPlayer.h"

#include "WeakCallback.h"

#include "PB/message.pb.h"

HandPlayer::HandPlayer(boost::asio::io_context& io, Settings settings) : _io(io), _settings(std::move(settings)) {}

// ---- the login steps ----

void HandPlayer::start() {
    const std::shared_ptr<HandPlayer> self = shared_from_this();
    // Done here and not in the constructor, because shared_from_this() needs an owning shared_ptr.
    // The leading nullptr leaves the `sent` handler empty, which BenchLogin allows.
    _session = BenchLogin::start(
        _io, _settings.loginPort, _settings.deviceId,
        {nullptr, weakCallback(self, &HandPlayer::onDeviceAccepted), weakCallback(self, &HandPlayer::onLoggedIn),
         weakCallback(self, &HandPlayer::onGatePacket), weakCallback(self, &HandPlayer::fail)});
}

void HandPlayer::onDeviceAccepted() { _stage = Stage::EnteringGate; }

// ---- the hands ----

void HandPlayer::onLoggedIn() {
    _stage = Stage::Seating;
    msg_c2g_enter_room_req enter;
    enter.set_game(2);
    enter.set_roomsubtype(1);
    enter.set_roomlv(1);
    _session->gate().write(3, 5, 19, &enter);
}

void HandPlayer::onGatePacket(const server::Packet& packet) {
    const std::uint16_t code = packet.code;
    // The replies drive the play: 3/6 admits the player to the room, 8/6 seats them, 8/2 accepts
    // the deal and sets off the draw, and 8/5 brings the result and sets off the next deal.
    switch (server::packetKey(packet.id1, packet.id2)) {
    case server::packetKey(3, 6):
        // Room entry succeeds with code 20, while the deal and the draw succeed with 0.
        if (code != 20) {
            fail("room entry refused with code " + std::to_string(code));
            return;
        }
        _session->gate().write(7, 1, 0);
        return;
    case server::packetKey(8, 6):
        // Later 8/6 packets are ignored, so the player is counted as seated once.
        if (_stage == Stage::Seating) {
            _stage = Stage::Seated;
            _settings.seated();
        }
        return;
    case server::packetKey(8, 2): {
        if (code != 0) {
            fail("deal refused with code " + std::to_string(code));
            return;
        }
        _stage = Stage::Drawing;
        msg_c2g_videopoker_player_draw_req draw;
        _session->gate().write(8, 3, 0, &draw);
        return;
    }
    case server::packetKey(8, 4):
        if (code != 0)
            fail("draw refused with code " + std::to_string(code));
        return;
    case server::packetKey(8, 5): {
        msg_g2c_videopoker_player_result result;
        // Only this player's own result during a draw may go on; any other would start a second
        // deal while a hand is still open.
        if (!result.ParseFromString(packet.body) || static_cast<std::int32_t>(result.playerid()) != _session->uid() ||
            _stage != Stage::Drawing)
            return;
        // Checked before counting, so a hand whose result arrives at or after the end is left out.
        if (std::chrono::steady_clock::now() >= _end) {
            _stage = Stage::Done;
            _settings.finished();
            return;
        }
        ++_hands;
        deal();
        return;
    }
    default: return;
    }
}

// Call this only after `seated` has been reported, since the deal is written to the gate straight
// away.
void HandPlayer::play(std::chrono::steady_clock::time_point end) {
    _end = end;
    deal();
}

void HandPlayer::deal() {
    _stage = Stage::Dealing;
    msg_c2g_videopoker_player_deal_req request;
    request.set_bets(static_cast<std::uint64_t>(_settings.bet));
    _session->gate().write(8, 1, 0, &request);
}

void HandPlayer::fail(const std::string& what) {
    // Once the player is done, later errors such as a lost connection are not passed on.
    if (_stage == Stage::Done)
        return;
    _stage = Stage::Done;
    _settings.failed(_settings.deviceId + ": " + what);
}
