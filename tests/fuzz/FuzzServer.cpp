/*
 * Runs the server inside the fuzzing process and plays the network's part: it opens connections,
 * hands messages to a handler and closes them, all by direct calls. After each delivered message
 * and each close it polls the server once. The login helper chains these steps across the login
 * and gate handlers.
 */
#include "FuzzServer.h"

#include "server/core/ServerOptions.h"
#include "server/net/PacketCodec.h"

#include "PB/message.pb.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string resource(const char* name) { return std::string(LUMORA_RES_ROOT) + "/" + name; }

} // namespace

FuzzServer::FuzzServer() {
    server::ServerOptions options;
    options.databasePath = ":memory:";
    options.itemsPath = resource("Items.txt");
    options.achievementsPath = resource("Achievements.txt");
    _server = std::make_unique<server::Server>(options);
    std::string error;
    if (!_server->prepare(error)) {
        std::fprintf(stderr, "the fuzz server did not start: %s\n", error.c_str());
        std::abort();
    }
}

std::shared_ptr<FuzzConnection> FuzzServer::open(server::ConnectionHandler& handler) {
    auto connection = std::make_shared<FuzzConnection>(_nextId++);
    handler.onOpen(connection);
    return connection;
}

// A message for a closed connection is dropped, as the server may have closed it while handling an
// earlier one.
void FuzzServer::deliver(server::ConnectionHandler& handler, const std::shared_ptr<FuzzConnection>& connection,
                         std::string_view message) {
    if (!connection->isOpen())
        return;
    handler.onMessage(connection, message);
    _server->poll();
}

void FuzzServer::close(server::ConnectionHandler& handler, const std::shared_ptr<FuzzConnection>& connection) {
    connection->close();
    handler.onClose(connection);
    _server->poll();
}

// The login reply supplies the uid and session key that the gate login needs, so the two
// connections must run in this order.
std::shared_ptr<FuzzConnection> FuzzServer::logIn(const std::string& deviceId) {
    msg_c2l_login request;
    request.set_device_id(deviceId);
    request.set_version(1);
    const auto login = open(_server->loginHandler());
    deliver(_server->loginHandler(), login, packet(1, 1, 0, request.SerializeAsString()));
    close(_server->loginHandler(), login);
    // Closing only stops further sends, so replies that arrived before it can still be read here.
    if (login->sent.empty())
        return nullptr;
    const std::optional<server::Packet> reply = server::PacketCodec::decode(login->sent.back());
    msg_l2c_login admitted;
    if (!reply || !admitted.ParseFromString(reply->body))
        return nullptr;
    msg_c2ga_login gateLogin;
    gateLogin.set_uid(admitted.uid());
    gateLogin.set_sessionkey(admitted.sessionkey());
    const auto gate = open(_server->gateHandler());
    deliver(_server->gateHandler(), gate, packet(2, 1, 0, gateLogin.SerializeAsString()));
    return gate;
}

// The header is four 16-bit fields, low byte first: a body of 300 bytes (0x012c) gives the length
// bytes 2c 01. The length matches bodies of up to 65535 bytes.
std::string FuzzServer::packet(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, std::string_view body) {
    std::string bytes;
    for (const std::uint16_t field : {id1, id2, code, static_cast<std::uint16_t>(body.size())}) {
        bytes += static_cast<char>(field & 0xff);
        bytes += static_cast<char>(field >> 8);
    }
    bytes.append(body);
    return bytes;
}
