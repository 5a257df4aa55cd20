#pragma once

#include <cstdint>
#include <string>

namespace server {

// One row of the players table.
struct PlayerRecord {
    std::int32_t uid = 0;
    std::string email; // empty for a device account that has not been bound
    bool disabled = false;
    std::string nickname;
    std::int32_t face = 1;
    std::int32_t sex = 1;
    std::string city;
    std::string birthday;
    std::int32_t title = 0;
    std::string signature;
    std::int32_t level = 1;
    std::int64_t exp = 0;
    std::int64_t chips = 0;
    std::int32_t gold = 0;
    std::int32_t likes = 0;
    std::int32_t vipLevel = 0;
    std::int32_t vipExp = 0;
    std::int64_t capacity = 0;
    // Game time from which the free-chips store has been filling.
    std::int64_t freeSince = 0;
};

} // namespace server
