/*
 * Encodes replies and hands them to the connection, either by the normal route or at once. Both
 * routes share encode, where an empty string means that there is nothing to send.
 */
#include "server/sessions/Client.h"

#include "server/core/Log.h"
#include "server/net/Connection.h"
#include "server/net/PacketCodec.h"

namespace server {

Client::Client(std::shared_ptr<Connection> connection) : _connection(std::move(connection)) {}

void Client::send(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body) const {
    std::string packet = encode(id, code, body);
    // A reply that could not be encoded has been logged by encode and is dropped; the connection
    // stays open.
    if (!packet.empty())
        _connection->send(std::move(packet));
}

void Client::sendAtOnce(MessageId id, std::uint16_t code) const {
    std::string packet = encode(id, code, nullptr);
    if (!packet.empty())
        _connection->sendAtOnce(std::move(packet));
}

std::string Client::encode(MessageId id, std::uint16_t code, const google::protobuf::MessageLite* body) const {
    std::string packet = PacketCodec::encode(id.id1, id.id2, code, body);
    if (packet.empty())
        Log::line("%s: reply %u/%u does not fit in a packet", describe().c_str(), id.id1, id.id2);
    return packet;
}

void Client::close() const { _connection->close(); }

std::string Client::describe() const {
    std::string text = "gate#" + std::to_string(_connection->id());
    // The uid is left out until setUid has given the client a nonzero one.
    if (_uid != 0)
        text += " uid " + std::to_string(_uid);
    return text;
}

} // namespace server
