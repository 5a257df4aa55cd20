#pragma once

#include "common/UserAchievement.h"

#include <cstdint>

namespace common {
class AchievementCatalogue;
}

namespace server {

class Client;
class Database;
class Ledger;
class Router;
class Sessions;
struct Packet;

// Achievement progress and rewards. The games and services report progress inside their own
// transactions; the player sees it as a progress push once that transaction has committed. A
// reward is paid only when the next level's target is reached.
class AchievementService {
public:
    // The "other" achievements of the catalogue, which the social services feed.
    static constexpr std::int32_t kOtherType = 5;
    static constexpr std::int32_t kGiftsGivenSubtype = 1;
    static constexpr std::int32_t kFriendsSubtype = 2;

    AchievementService(Router& router, Database& database, Ledger& ledger, Sessions& sessions,
                       const common::AchievementCatalogue& catalogue);

    // Inside a transaction; achievements the catalogue does not know are ignored.
    bool addProgress(std::int32_t uid, std::int32_t type, std::int32_t subType, std::int64_t delta);
    bool setProgress(std::int32_t uid, std::int32_t type, std::int32_t subType, std::int64_t value);

private:
    void info(Client& client, const Packet& packet);
    void reward(Client& client, const Packet& packet);
    UserAchievement load(std::int32_t uid, std::int32_t type, std::int32_t subType);
    bool store(std::int32_t uid, const UserAchievement& record);
    bool payReward(std::int32_t uid, UserAchievement& record);

    Database& _database;
    Ledger& _ledger;
    Sessions& _sessions;
    const common::AchievementCatalogue& _catalogue;
};

} // namespace server
