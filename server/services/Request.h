#pragma once

#include "server/core/Log.h"
#include "server/net/Packet.h"
#include "server/net/PacketCodec.h"
#include "server/sessions/Client.h"

namespace server {

// The two things every handler does with a request before acting on it: read its body, or say
// in the log why it was refused.
class Request {
public:
    static void refuse(const Client& client, const Packet& packet, const char* reason);

    // False, logged, for a body that does not parse or lacks a required field.
    template <class Message>
    static bool parse(const Client& client, const Packet& packet, Message& out) {
        if (PacketCodec::parse(packet, out))
            return true;
        refuse(client, packet, "malformed body");
        return false;
    }
};

} // namespace server
