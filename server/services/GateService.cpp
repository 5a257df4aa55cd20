/*
 * Keeps one Client per open connection, keyed by connection id, and decides which packets of it
 * may go further. A uid of 0 marks a client that is not logged in; login sets the uid and attaches
 * the client to the sessions, goOffline undoes both. Each message is decoded, then tried as a gate
 * login, then as a heartbeat, and only then given to the router. A player leaves through
 * goOffline, whether the connection closed or a newer login took over.
 */
#include "server/services/GateService.h"

#include "common/ResultCodes.h"
#include "server/core/Log.h"
#include "server/core/RefusalLog.h"
#include "server/net/Connection.h"
#include "server/net/MessageId.h"
#include "server/net/PacketCodec.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/PresenceListener.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

namespace server {

namespace {

bool is(const Packet& packet, MessageId id) { return packet.id1 == id.id1 && packet.id2 == id.id2; }

} // namespace

GateService::GateService(Sessions& sessions, Router& router) : _sessions(sessions), _router(router) {}

void GateService::onOpen(const std::shared_ptr<Connection>& connection) {
    _clients[connection->id()] = std::make_shared<Client>(connection);
}

void GateService::onClose(const std::shared_ptr<Connection>& connection) {
    const auto found = _clients.find(connection->id());
    if (found == _clients.end())
        return;
    // This copy keeps the client alive after its map entry is erased, since goOffline still needs
    // it.
    const std::shared_ptr<Client> client = found->second;
    _clients.erase(found);
    // A client replaced by a newer login already has uid 0, so its later close does not report the
    // player offline a second time.
    if (client->uid() != 0)
        goOffline(*client);
}

void GateService::onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) {
    const auto found = _clients.find(connection->id());
    if (found == _clients.end())
        return;
    const std::shared_ptr<Client> client = found->second;
    const std::optional<Packet> packet = PacketCodec::decode(message);
    if (!packet) {
        RefusalLog::line(client->describe(), "dropped a malformed packet");
        return;
    }
    if (is(*packet, MessageId{ID1_CGA, ID2_C2GA_LOGIN})) {
        login(client, *packet);
        // login returns nothing, so the uid tells whether the client is logged in and the
        // connection may be admitted.
        if (client->uid() != 0)
            connection->admit();
        return;
    }
    // This check has to stay below the login branch, or nobody could log in, and above the
    // heartbeat and the router, which serve logged-in clients only.
    if (client->uid() == 0) {
        Request::refuse(*client, *packet, "not logged in");
        return;
    }
    if (is(*packet, MessageId{ID1_CGA, ID2_C2GA_HEART_BEAT})) {
        client->sendAtOnce(MessageId{ID1_CGA, ID2_GA2C_HEART_BEAT}, common::code::kNone);
        return;
    }
    if (!_router.dispatch(*client, *packet))
        Request::refuse(*client, *packet, "unknown request");
}

void GateService::login(const std::shared_ptr<Client>& client, const Packet& packet) {
    if (client->uid() != 0) {
        Request::refuse(*client, packet, "already logged in");
        return;
    }
    msg_c2ga_login request;
    // The key is redeemed only when the body parses; either failure gives the same answer and
    // closes the connection.
    if (!PacketCodec::parse(packet, request) || !_sessions.redeemKey(request.uid(), request.sessionkey())) {
        Request::refuse(*client, packet, "bad session key");
        client->send(MessageId{ID1_CGA, ID2_GA2C_LOGIN}, common::code::kGateRefused);
        client->close();
        return;
    }
    // The older client must be gone before the new one is attached, because both carry the same
    // uid.
    if (const std::shared_ptr<Client> previous = _sessions.find(request.uid()))
        kickOut(previous);
    // attach receives only the client, so the uid has to be set before it.
    client->setUid(request.uid());
    _sessions.attach(client);
    client->send(MessageId{ID1_CGA, ID2_GA2C_LOGIN}, common::code::kGateAccepted);
    Log::line("%s: logged in at the gate", client->describe().c_str());
}

void GateService::kickOut(const std::shared_ptr<Client>& previous) {
    Log::line("%s: replaced by a newer login", previous->describe().c_str());
    previous->send(MessageId{ID1_CGA, ID2_GA2C_LOGIN}, common::code::kKickedOut);
    // Going offline before the close resets the uid to 0, which onClose relies on.
    goOffline(*previous);
    previous->close();
}

void GateService::goOffline(Client& client) {
    // Listeners run first, while the client still has its uid and its session; the uid is cleared
    // last.
    for (PresenceListener* listener : _listeners)
        listener->onOffline(client);
    _sessions.detach(client);
    client.setUid(0);
}

} // namespace server
