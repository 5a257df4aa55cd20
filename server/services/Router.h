#pragma once

#include "server/net/MessageId.h"
#include "server/net/Packet.h"

#include <functional>
#include <unordered_map>

namespace server {

class Client;

// Which service handles which request of a logged-in gate client.
class Router {
public:
    using Handler = std::function<void(Client&, const Packet&)>;

    void on(MessageId id, Handler handler);
    // One handler for every message of a group (a game's own group).
    void onGroup(std::uint16_t id1, Handler handler);
    // False when nobody handles the packet.
    bool dispatch(Client& client, const Packet& packet) const;

private:
    std::unordered_map<std::uint32_t, Handler> _handlers;
    std::unordered_map<std::uint16_t, Handler> _groups;
};

} // namespace server
