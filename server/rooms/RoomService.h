#pragma once

#include "server/rooms/Room.h"
#include "server/sessions/PresenceListener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

class msg_g2c_room_player_join;

namespace boost::asio {
class io_context;
}

namespace common {
class ItemCatalogue;
}

namespace server {

class Accounts;
class Client;
class Clock;
class Gifts;
class Router;
class Sessions;
class GameList;
struct Packet;
struct PlayerRecord;
struct TableServices;

// Rooms: entering (a given room, or any room of a game and level with a free seat), the seat
// broadcasts, chat, leaving, and the game requests handed to each room's table.
class RoomService : public PresenceListener {
public:
    RoomService(Router& router, Sessions& sessions, Accounts& accounts, Gifts& gifts, const GameList& games,
                TableServices& services, boost::asio::io_context& io, const common::ItemCatalogue& items);

    // The room the player sits in; null when in none.
    const Room* roomOf(std::int32_t uid) const;

    void onOffline(Client& client) override;

private:
    void enter(Client& client, const Packet& packet);
    void roomEntered(Client& client, const Packet& packet);
    void chat(Client& client, const Packet& packet);
    void leave(Client& client, const Packet& packet);
    void gameRequest(Client& client, const Packet& packet);

    Room* roomOf(std::int32_t uid);
    Room* findRoomWithSeat(const RoomKind& kind);
    std::optional<RoomKind> roomKind(std::int32_t game, std::int32_t subType, std::int32_t level) const;
    Room& openRoom(const RoomKind& kind);
    void seatPlayer(Client& client, Room& room, const PlayerRecord& player);
    void removePlayer(std::int32_t uid);
    msg_g2c_room_player_join joinNotice(const PlayerRecord& player, std::int32_t seat);

    Sessions& _sessions;
    Accounts& _accounts;
    Gifts& _gifts;
    const GameList& _games;
    TableServices& _services;
    boost::asio::io_context& _io;
    const common::ItemCatalogue& _items;
    std::map<std::int32_t, std::unique_ptr<Room>> _rooms;
    std::unordered_map<std::int32_t, std::int32_t> _roomOfPlayer;
    std::int32_t _nextRoomId = 1;
};

} // namespace server
