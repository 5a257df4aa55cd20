#pragma once

#include <cstdint>
#include <vector>

class msg_c2g_give_gift_req;
class msg_g2c_give_gift_res;

namespace common {
class ItemCatalogue;
}

namespace server {

class Accounts;
class AchievementService;
class Client;
class Database;
class Gifts;
class Ledger;
class RoomService;
class Router;
class Sessions;
struct Packet;

// Gifts from the catalogue, bought with chips or gold, for one player or for everyone else in
// the buyer's room. The buyer hears 24 or 25; every receiver's notice (26) goes to the receiver
// and to everyone in the receiver's room, so the room can show the gift fly.
class GiftService {
public:
    GiftService(Router& router, Database& database, Accounts& accounts, Ledger& ledger, Gifts& gifts,
                AchievementService& achievements, const RoomService& rooms, Sessions& sessions,
                const common::ItemCatalogue& items);

private:
    void give(Client& client, const Packet& packet);
    std::vector<std::int32_t> receivers(const Client& client, const msg_c2g_give_gift_req& request) const;
    bool pay(std::int32_t uid, std::int32_t itemId, std::int64_t count);
    void announce(const msg_g2c_give_gift_res& gift, std::int32_t receiver);

    Database& _database;
    Accounts& _accounts;
    Ledger& _ledger;
    Gifts& _gifts;
    AchievementService& _achievements;
    const RoomService& _rooms;
    Sessions& _sessions;
    const common::ItemCatalogue& _items;
};

} // namespace server
