// Sections: connections, the login steps, the hands.
#include "HandPlayer.h"

#include "PB/message.pb.h"
#include "server/net/PacketCodec.h"

#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

HandPlayer::HandPlayer(asio::io_context& io, Settings settings) : _io(io), _settings(std::move(settings)) {}

// ---- connections ----

void HandPlayer::open(std::unique_ptr<Connection>& connection, std::uint16_t port, std::function<void()> ready) {
    connection = std::make_unique<Connection>(_io);
    Connection* opened = connection.get();
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    beast::get_lowest_layer(opened->stream)
        .async_connect(endpoint, [self = shared_from_this(), opened, port, ready](beast::error_code error) {
            if (error) {
                self->fail("connect: " + error.message());
                return;
            }
            opened->stream.async_handshake("127.0.0.1:" + std::to_string(port), "/",
                                           [self, opened, ready](beast::error_code error) {
                                               if (error) {
                                                   self->fail("handshake: " + error.message());
                                                   return;
                                               }
                                               opened->stream.binary(true);
                                               self->readNext(*opened);
                                               ready();
                                           });
        });
}

void HandPlayer::write(Connection& connection, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                       const google::protobuf::MessageLite* body) {
    connection.outbox.push_back(server::PacketCodec::encode(id1, id2, code, body));
    writeNext(connection);
}

void HandPlayer::writeNext(Connection& connection) {
    if (connection.writing || connection.outbox.empty())
        return;
    connection.writing = true;
    connection.stream.async_write(asio::buffer(connection.outbox.front()),
                                  [self = shared_from_this(), &connection](beast::error_code error, std::size_t) {
                                      connection.writing = false;
                                      if (error) {
                                          self->fail("write: " + error.message());
                                          return;
                                      }
                                      connection.outbox.pop_front();
                                      self->writeNext(connection);
                                  });
}

void HandPlayer::readNext(Connection& connection) {
    connection.stream.async_read(connection.buffer,
                                 [self = shared_from_this(), &connection](beast::error_code error, std::size_t) {
                                     const bool isLogin = &connection == self->_login.get();
                                     if (error) {
                                         if (!isLogin && self->_stage != Stage::Done)
                                             self->fail("connection lost: " + error.message());
                                         return;
                                     }
                                     const std::string bytes = beast::buffers_to_string(connection.buffer.data());
                                     connection.buffer.consume(connection.buffer.size());
                                     const std::optional<server::Packet> packet = server::PacketCodec::decode(bytes);
                                     if (!packet) {
                                         self->fail("malformed packet");
                                         return;
                                     }
                                     if (isLogin)
                                         self->onLoginReply(packet->code, packet->body);
                                     else
                                         self->onGatePacket(packet->id1, packet->id2, packet->code, packet->body);
                                     self->readNext(connection);
                                 });
}

// ---- the login steps ----

void HandPlayer::start() {
    open(_login, _settings.loginPort, [this] {
        msg_c2l_login login;
        login.set_device_id(_settings.deviceId);
        login.set_version(1);
        write(*_login, 1, 1, 0, &login);
    });
}

void HandPlayer::onLoginReply(std::uint16_t code, const std::string& body) {
    msg_l2c_login reply;
    if (code != 2 || !reply.ParseFromString(body)) {
        fail("login refused with code " + std::to_string(code));
        return;
    }
    _uid = reply.uid();
    _stage = Stage::EnteringGate;
    _login->stream.async_close(beast::websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    open(_gate, static_cast<std::uint16_t>(reply.serverport()), [this, key = reply.sessionkey()] {
        msg_c2ga_login login;
        login.set_uid(_uid);
        login.set_sessionkey(key);
        write(*_gate, 2, 1, 0, &login);
    });
}

// ---- the hands ----

void HandPlayer::onGatePacket(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const std::string& body) {
    const std::uint32_t key = (static_cast<std::uint32_t>(id1) << 16) | id2;
    switch (key) {
    case (2u << 16) | 2: {
        if (code != 8) {
            fail("gate refused with code " + std::to_string(code));
            return;
        }
        _stage = Stage::Seating;
        msg_c2g_enter_room_req enter;
        enter.set_game(2);
        enter.set_roomsubtype(1);
        enter.set_roomlv(1);
        write(*_gate, 3, 5, 19, &enter);
        return;
    }
    case (3u << 16) | 6:
        if (code != 20) {
            fail("room entry refused with code " + std::to_string(code));
            return;
        }
        write(*_gate, 7, 1, 0);
        return;
    case (8u << 16) | 6:
        if (_stage == Stage::Seating) {
            _stage = Stage::Seated;
            _settings.seated();
        }
        return;
    case (8u << 16) | 2: {
        if (code != 0) {
            fail("deal refused with code " + std::to_string(code));
            return;
        }
        _stage = Stage::Drawing;
        msg_c2g_videopoker_player_draw_req draw;
        write(*_gate, 8, 3, 0, &draw);
        return;
    }
    case (8u << 16) | 4:
        if (code != 0)
            fail("draw refused with code " + std::to_string(code));
        return;
    case (8u << 16) | 5: {
        msg_g2c_videopoker_player_result result;
        if (!result.ParseFromString(body) || static_cast<std::int32_t>(result.playerid()) != _uid ||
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
    write(*_gate, 8, 1, 0, &request);
}

void HandPlayer::fail(const std::string& what) {
    if (_stage == Stage::Done)
        return;
    _stage = Stage::Done;
    _settings.failed(_settings.deviceId + ": " + what);
}
