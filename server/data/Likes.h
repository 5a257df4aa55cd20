#pragma once

#include <cstdint>
#include <optional>

namespace server {

class Clock;
class Database;

// Likes between players; one player may like another once per cool-down.
class Likes {
public:
    static constexpr std::int64_t kCoolDownSeconds = 3600;

    Likes(Database& database, const Clock& clock);

    // Game seconds until `fromUid` may like `toUid` again; 0 when it may now.
    std::int64_t coolDownLeft(std::int32_t fromUid, std::int32_t toUid);
    // Inside a transaction.
    bool record(std::int32_t fromUid, std::int32_t toUid);

private:
    Database& _database;
    const Clock& _clock;
};

} // namespace server
