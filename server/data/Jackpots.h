#pragma once

#include <cstdint>
#include <optional>

namespace server {

class Database;

// The progressive jackpots, one per game and room level, shared by every room of that level.
class Jackpots {
public:
    explicit Jackpots(Database& database) : _database(database) {}

    // Nothing for a jackpot that has never been stored.
    std::optional<std::int64_t> amount(std::int32_t game, std::int32_t level);
    // Inside the caller's transaction.
    bool set(std::int32_t game, std::int32_t level, std::int64_t amount);

private:
    Database& _database;
};

} // namespace server
