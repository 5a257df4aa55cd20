#pragma once

#include <cstdint>
#include <string>

namespace server {

// What the players see of a bot at the table. Bots live only in their room: they have no account,
// their chips are the table's to keep, and nothing is ever sent to them.
struct BotProfile {
    std::string nickname;
    std::int32_t sex = 1;
    std::int32_t face = 1;
    std::int64_t chips = 0;
    std::int32_t level = 1;
    std::int64_t exp = 0;
};

} // namespace server
