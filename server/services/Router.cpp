#include "server/services/Router.h"

namespace server {

// Registering the same id pair again replaces the earlier handler.
void Router::on(MessageId id, Handler handler) { _handlers[packetKey(id.id1, id.id2)] = std::move(handler); }

void Router::onGroup(std::uint16_t id1, Handler handler) { _groups[id1] = std::move(handler); }

// An exact id pair wins over its group, so a group handler sees just the messages that have no
// handler of their own.
bool Router::dispatch(Client& client, const Packet& packet) const {
    const auto handler = _handlers.find(packetKey(packet.id1, packet.id2));
    if (handler != _handlers.end()) {
        handler->second(client, packet);
        return true;
    }
    const auto group = _groups.find(packet.id1);
    if (group == _groups.end())
        return false;
    group->second(client, packet);
    return true;
}

} // namespace server
