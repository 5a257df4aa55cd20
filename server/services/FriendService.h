#pragma once

#include <cstdint>

namespace server {

class Accounts;
class AchievementService;
class Client;
class Database;
class Friends;
class Router;
class Sessions;
struct Packet;

// Friend lists: the list with online states, adding by uid (the added player is told and may
// add back), removing.
class FriendService {
public:
    FriendService(Router& router, Database& database, Accounts& accounts, Friends& friends,
                  AchievementService& achievements, Sessions& sessions, std::int32_t friendLimit);

private:
    void list(Client& client, const Packet& packet);
    void add(Client& client, const Packet& packet);
    void remove(Client& client, const Packet& packet);
    std::uint16_t refusalOfAdding(std::int32_t uid, std::int32_t friendUid);

    Database& _database;
    Accounts& _accounts;
    Friends& _friends;
    AchievementService& _achievements;
    Sessions& _sessions;
    const std::int32_t _friendLimit;
};

} // namespace server
