#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Clock;
class Database;

// Gifts handed over: who gave which item to whom and when.
class Gifts {
public:
    struct Received {
        std::int32_t itemId = 0;
        std::int64_t at = 0;
        std::int32_t fromUid = 0;
        std::string fromNickname;
        std::int32_t fromFace = 0;
        std::int32_t fromSex = 0;
    };

    Gifts(Database& database, const Clock& clock);

    // Inside the buyer's transaction.
    bool record(std::int32_t fromUid, std::int32_t toUid, std::int32_t itemId);
    // Newest first.
    std::vector<Received> received(std::int32_t uid, int limit);

private:
    Database& _database;
    const Clock& _clock;
};

} // namespace server
