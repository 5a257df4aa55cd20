// Sections: the login steps, the hands.
#include "HandPlayer.h"

#include "PB/message.pb.h"

HandPlayer::HandPlayer(boost::asio::io_context& io, Settings settings) : _io(io), _settings(std::move(settings)) {}

// ---- the login steps ----

void HandPlayer::start() {
    _login = BenchConnection::open(_io, _settings.loginPort,
                                   BenchConnection::Handlers::of(shared_from_this(), &HandPlayer::sendLogin,
                                                                 &HandPlayer::onLoginReply, &HandPlayer::fail));
}

void HandPlayer::sendLogin() {
    msg_c2l_login login;
    login.set_device_id(_settings.deviceId);
    login.set_version(1);
    _login->write(1, 1, 0, &login);
}

void HandPlayer::onLoginReply(const server::Packet& packet) {
    msg_l2c_login reply;
    if (packet.code != 2 || !reply.ParseFromString(packet.body)) {
        fail("login refused with code " + std::to_string(packet.code));
        return;
    }
    _uid = reply.uid();
    _sessionKey = reply.sessionkey();
    _stage = Stage::EnteringGate;
    _login->close();
    _gate = BenchConnection::open(_io, static_cast<std::uint16_t>(reply.serverport()),
                                  BenchConnection::Handlers::of(shared_from_this(), &HandPlayer::sendGateLogin,
                                                                &HandPlayer::onGatePacket, &HandPlayer::fail));
}

void HandPlayer::sendGateLogin() {
    msg_c2ga_login login;
    login.set_uid(_uid);
    login.set_sessionkey(_sessionKey);
    _gate->write(2, 1, 0, &login);
}

// ---- the hands ----

void HandPlayer::onGatePacket(const server::Packet& packet) {
    const std::uint16_t code = packet.code;
    switch (server::packetKey(packet.id1, packet.id2)) {
    case server::packetKey(2, 2): {
        if (code != 8) {
            fail("gate refused with code " + std::to_string(code));
            return;
        }
        _stage = Stage::Seating;
        msg_c2g_enter_room_req enter;
        enter.set_game(2);
        enter.set_roomsubtype(1);
        enter.set_roomlv(1);
        _gate->write(3, 5, 19, &enter);
        return;
    }
    case server::packetKey(3, 6):
        if (code != 20) {
            fail("room entry refused with code " + std::to_string(code));
            return;
        }
        _gate->write(7, 1, 0);
        return;
    case server::packetKey(8, 6):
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
        _gate->write(8, 3, 0, &draw);
        return;
    }
    case server::packetKey(8, 4):
        if (code != 0)
            fail("draw refused with code " + std::to_string(code));
        return;
    case server::packetKey(8, 5): {
        msg_g2c_videopoker_player_result result;
        if (!result.ParseFromString(packet.body) || static_cast<std::int32_t>(result.playerid()) != _uid ||
            _stage != Stage::Drawing)
            return;
        if (std::chrono::steady_clock::now() >= _end) {
            _stage = Stage::Done;
            return;
        }
        ++_hands;
        deal();
        return;
    }
    default: return;
    }
}

void HandPlayer::play(std::chrono::steady_clock::time_point end) {
    _end = end;
    deal();
}

void HandPlayer::deal() {
    _stage = Stage::Dealing;
    msg_c2g_videopoker_player_deal_req request;
    request.set_bets(static_cast<std::uint64_t>(_settings.bet));
    _gate->write(8, 1, 0, &request);
}

void HandPlayer::fail(const std::string& what) {
    if (_stage == Stage::Done)
        return;
    _stage = Stage::Done;
    _settings.failed(_settings.deviceId + ": " + what);
}
