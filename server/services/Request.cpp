/*
 * Writes a refused request's two message ids and the reason to the refusal log; replying to the
 * client is left to the handler.
 */
#include "server/services/Request.h"

#include "server/core/RefusalLog.h"

namespace server {

void Request::refuse(const Client& client, const Packet& packet, const char* reason) {
    RefusalLog::line(client.describe(), "refused %u/%u (%s)", packet.id1, packet.id2, reason);
}

} // namespace server
