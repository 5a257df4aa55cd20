#pragma once

#include <cstdint>
#include <optional>

namespace server {

class Database;
class Sessions;

// Every change of a player's chips, gold, likes and VIP standing. The calls run inside the
// caller's transaction and refuse a change that would take a balance out of its range; once the
// transaction commits, the player (when online) receives an attribute update for each change.
class Ledger {
public:
    Ledger(Database& database, Sessions& sessions);

    bool addChips(std::int32_t uid, std::int64_t delta);
    bool addGold(std::int32_t uid, std::int64_t delta);
    bool addLike(std::int32_t uid);
    // Both level up while the experience reaches the next threshold.
    bool addExperience(std::int32_t uid, std::int64_t amount);
    bool addVipExperience(std::int32_t uid, std::int64_t amount);

    std::optional<std::int64_t> chips(std::int32_t uid);
    std::optional<std::int64_t> gold(std::int32_t uid);
    std::optional<std::int64_t> level(std::int32_t uid);
    std::optional<std::int64_t> experience(std::int32_t uid);

private:
    // `attribute` is an e_attr of the schema.
    std::optional<std::int64_t> read(std::int32_t uid, int attribute);
    bool add(std::int32_t uid, int attribute, std::int64_t delta, std::int64_t maximum);
    void announceAfterCommit(std::int32_t uid, int attribute);
    void announce(std::int32_t uid, int attribute);

    Database& _database;
    Sessions& _sessions;
};

} // namespace server
