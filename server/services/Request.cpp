#include "server/services/Request.h"

namespace server {

void Request::refuse(const Client& client, const Packet& packet, const char* reason) {
    Log::line("%s: refused %u/%u (%s)", client.describe().c_str(), packet.id1, packet.id2, reason);
}

} // namespace server
