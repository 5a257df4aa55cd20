/*
 * Logs a device in over two connections in turn, each step started by the reply to the one before.
 * The first reply gives a uid, a session key and the gate's port; the uid and key are kept and
 * sent back in the gate login. This object owns the connections that hold its callbacks, so those
 * into its own methods are weak.
 */
#include "BenchLogin.h"

#include "WeakCallback.h"

#include "PB/message.pb.h"

BenchLogin::BenchLogin(boost::asio::io_context& io, std::string deviceId, Handlers handlers)
    : _io(io), _deviceId(std::move(deviceId)), _handlers(std::move(handlers)) {}

std::shared_ptr<BenchLogin> BenchLogin::start(boost::asio::io_context& io, std::uint16_t loginPort,
                                              std::string deviceId, Handlers handlers) {
    std::shared_ptr<BenchLogin> login(new BenchLogin(io, std::move(deviceId), std::move(handlers)));
    // Opened here and not in the constructor, because the weak callbacks need a shared_ptr to the
    // finished object.
    login->_login = BenchConnection::open(io, loginPort,
                                          {weakCallback(login, &BenchLogin::sendDeviceLogin),
                                           weakCallback(login, &BenchLogin::onLoginReply), login->_handlers.failed});
    return login;
}

void BenchLogin::sendDeviceLogin() {
    msg_c2l_login login;
    login.set_device_id(_deviceId);
    login.set_version(1);
    if (_handlers.sent)
        _handlers.sent(Step::Device);
    _login->write(1, 1, 0, &login);
}

void BenchLogin::onLoginReply(const server::Packet& packet) {
    msg_l2c_login reply;
    if (packet.code != 2 || !reply.ParseFromString(packet.body)) {
        _handlers.failed("login refused with code " + std::to_string(packet.code));
        return;
    }
    _uid = reply.uid();
    _sessionKey = reply.sessionkey();
    // The uid is already set here, but _gate is still null, so the owner must not call gate() from
    // inside this callback.
    _handlers.deviceAccepted();
    _login->close();
    _gate = BenchConnection::open(_io, static_cast<std::uint16_t>(reply.serverport()),
                                  {weakCallback(shared_from_this(), &BenchLogin::sendGateLogin),
                                   weakCallback(shared_from_this(), &BenchLogin::onGatePacket), _handlers.failed});
}

void BenchLogin::sendGateLogin() {
    msg_c2ga_login login;
    login.set_uid(_uid);
    login.set_sessionkey(_sessionKey);
    if (_handlers.sent)
        _handlers.sent(Step::Gate);
    _gate->write(2, 1, 0, &login);
}

void BenchLogin::onGatePacket(const server::Packet& packet) {
    // Only the 2/2 packet, the answer to the gate login, is handled here.
    if (server::packetKey(packet.id1, packet.id2) != server::packetKey(2, 2)) {
        _handlers.gatePacket(packet);
        return;
    }
    if (packet.code != 8) {
        _handlers.failed("gate refused with code " + std::to_string(packet.code));
        return;
    }
    _handlers.loggedIn();
}

void BenchLogin::drop() {
    // _gate stays null until the device is accepted, so a drop during the first login finds just
    // one connection.
    for (BenchConnection* connection : {_login.get(), _gate.get()}) {
        if (connection)
            connection->drop();
    }
}
