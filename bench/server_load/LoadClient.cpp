// Sections: connections, the login steps, playing, bookkeeping.
#include "LoadClient.h"

#include "PB/message.pb.h"
#include "server/net/PacketCodec.h"

#include <algorithm>
#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kReplyTimeout = std::chrono::seconds(10);
constexpr auto kTick = std::chrono::milliseconds(250);
constexpr auto kHeartbeatEvery = std::chrono::seconds(10);

} // namespace

LoadClient::LoadClient(asio::io_context& io, Settings settings, LoadReport& report)
    : _io(io), _settings(std::move(settings)), _report(report), _random(_settings.seed), _ticker(io) {}

// ---- connections ----

// Connections live as long as the client, so no pending operation outlives its stream.
void LoadClient::open(std::unique_ptr<Connection>& connection, std::uint16_t port, Request first) {
    connection = std::make_unique<Connection>(_io);
    Connection* opened = connection.get();
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    beast::get_lowest_layer(opened->stream)
        .async_connect(endpoint, [self = shared_from_this(), opened, port, first](beast::error_code error) {
            if (error) {
                self->fail("connect: " + error.message());
                return;
            }
            opened->stream.async_handshake("127.0.0.1:" + std::to_string(port), "/",
                                           [self, opened, first](beast::error_code error) {
                                               if (error) {
                                                   self->fail("handshake: " + error.message());
                                                   return;
                                               }
                                               opened->stream.binary(true);
                                               self->readNext(*opened);
                                               self->sendFirstRequest(first);
                                           });
        });
}

void LoadClient::send(Connection& connection, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                      const google::protobuf::MessageLite* body, Request request) {
    _pending[request] = std::chrono::steady_clock::now();
    write(connection, id1, id2, code, body);
}

void LoadClient::write(Connection& connection, std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                       const google::protobuf::MessageLite* body) {
    connection.outbox.push_back(server::PacketCodec::encode(id1, id2, code, body));
    writeNext(connection);
}

void LoadClient::writeNext(Connection& connection) {
    if (connection.writing || connection.outbox.empty() || _stage == Stage::Done)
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

void LoadClient::readNext(Connection& connection) {
    connection.stream.async_read(
        connection.buffer, [self = shared_from_this(), &connection](beast::error_code error, std::size_t) {
            const bool isLogin = &connection == self->_login.get();
            if (error) {
                if (self->_stage != Stage::Done && !(isLogin && self->_stage != Stage::LoggingIn))
                    self->fail("connection lost: " + error.message());
                return;
            }
            const std::string bytes = beast::buffers_to_string(connection.buffer.data());
            connection.buffer.consume(connection.buffer.size());
            self->onPacket(connection, bytes);
            self->readNext(connection);
        });
}

void LoadClient::onPacket(Connection& connection, const std::string& bytes) {
    const std::optional<server::Packet> packet = server::PacketCodec::decode(bytes);
    if (!packet) {
        fail("malformed packet from the server");
        return;
    }
    if (&connection == _login.get()) {
        onLoginReply(packet->code, packet->body);
        return;
    }
    onGateReply(packet->id1, packet->id2, packet->code, packet->body);
}

// ---- the login steps ----

void LoadClient::start() {
    _started = std::chrono::steady_clock::now();
    open(_login, _settings.loginPort, Request::Login);
    _ticker.expires_after(kTick);
    _ticker.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error)
            self->tick();
    });
}

void LoadClient::sendFirstRequest(Request request) {
    if (request == Request::Login) {
        msg_c2l_login login;
        login.set_device_id(_settings.deviceId);
        login.set_version(1);
        send(*_login, 1, 1, 0, &login, Request::Login);
        return;
    }
    msg_c2ga_login login;
    login.set_uid(_uid);
    login.set_sessionkey(_sessionKey);
    send(*_gate, 2, 1, 0, &login, Request::GateLogin);
}

void LoadClient::onLoginReply(std::uint16_t code, const std::string& body) {
    msg_l2c_login reply;
    if (code != 2 || !reply.ParseFromString(body)) {
        fail("login refused with code " + std::to_string(code));
        return;
    }
    _pending.erase(Request::Login);
    _uid = reply.uid();
    _sessionKey = reply.sessionkey();
    _gatePort = static_cast<std::uint16_t>(reply.serverport());
    _stage = Stage::EnteringGate;
    _login->stream.async_close(beast::websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    open(_gate, _gatePort, Request::GateLogin);
}

// ---- playing ----

void LoadClient::onGateReply(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const std::string& body) {
    const std::uint32_t key = (static_cast<std::uint32_t>(id1) << 16) | id2;
    switch (key) {
    case (2u << 16) | 2: {
        if (code != 8) {
            fail("gate refused with code " + std::to_string(code));
            return;
        }
        answered(Request::GateLogin, nullptr);
        _report.login.add(std::chrono::steady_clock::now() - _started);
        _report.lastLogin = std::max(_report.lastLogin, std::chrono::steady_clock::now());
        _stage = Stage::Playing;
        msg_c2g_get_user_info info;
        info.set_uid(_uid);
        send(*_gate, 4, 3, 0, &info, Request::UserInfo);
        msg_c2g_enter_room_req enter;
        enter.set_game(_settings.game);
        enter.set_roomsubtype(1);
        enter.set_roomlv(1);
        send(*_gate, 3, 5, 19, &enter, Request::EnterRoom);
        const auto now = std::chrono::steady_clock::now();
        _nextHeartbeat = now + kHeartbeatEvery;
        _nextChat = now + std::chrono::milliseconds(1000 + _random() % 3000);
        _nextUserInfo = now + std::chrono::milliseconds(3000 + _random() % 6000);
        return;
    }
    case (2u << 16) | 4: answered(Request::Heartbeat, &_report.heartbeat); return;
    case (4u << 16) | 4:
        if (code != 0)
            fail("user info refused with code " + std::to_string(code));
        answered(Request::UserInfo, &_report.userInfo);
        return;
    case (3u << 16) | 6:
        if (code != 20) {
            fail("room entry refused with code " + std::to_string(code));
            return;
        }
        answered(Request::EnterRoom, &_report.enterRoom);
        write(*_gate, 7, 1, 0, nullptr);
        return;
    case (7u << 16) | 5: {
        msg_g2c_room_chat line;
        if (line.ParseFromString(body) && line.uid() == _uid && line.msg() == _lastChat)
            answered(Request::Chat, &_report.chat);
        return;
    }
    case (7u << 16) | 7:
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
        if (now - sent > kReplyTimeout) {
            fail("no reply within 10 s to request kind " + std::to_string(static_cast<int>(request)));
            return;
        }
    }
    if (_stage == Stage::Playing && now >= _settings.end) {
        _stage = Stage::Leaving;
        send(*_gate, 7, 6, 0, nullptr, Request::Leave);
    } else if (_stage == Stage::Playing) {
        if (now >= _nextHeartbeat && !_pending.count(Request::Heartbeat)) {
            send(*_gate, 2, 3, 0, nullptr, Request::Heartbeat);
            _nextHeartbeat += kHeartbeatEvery;
        }
        if (now >= _nextChat && !_pending.count(Request::Chat) && !_pending.count(Request::EnterRoom)) {
            msg_c2g_room_chat line;
            _lastChat = "line " + std::to_string(++_chats) + " from " + std::to_string(_uid);
            line.set_msg(_lastChat);
            send(*_gate, 7, 4, 0, &line, Request::Chat);
            _nextChat = now + std::chrono::milliseconds(2000 + _random() % 2000);
        }
        if (now >= _nextUserInfo && !_pending.count(Request::UserInfo)) {
            msg_c2g_get_user_info info;
            info.set_uid(_uid);
            send(*_gate, 4, 3, 0, &info, Request::UserInfo);
            _nextUserInfo = now + std::chrono::milliseconds(5000 + _random() % 4000);
        }
    }
    _ticker.expires_after(kTick);
    _ticker.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error)
            self->tick();
    });
}

// ---- bookkeeping ----

void LoadClient::answered(Request request, LatencyStats* stats) {
    const auto sent = _pending.find(request);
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
    _stage = Stage::Done;
    ++_report.finished;
    _ticker.cancel();
    for (Connection* connection : {_login.get(), _gate.get()}) {
        if (!connection)
            continue;
        beast::error_code ignored;
        beast::get_lowest_layer(connection->stream).socket().close(ignored);
    }
}
