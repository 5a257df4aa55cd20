#pragma once

#include <cstdint>
#include <string>

// A player seated in the current room, as the room's player table keeps it.
struct PlayerInfo {
    std::int32_t uid = 0;
    std::int32_t sex = 0;
    std::int32_t face = 0;
    std::string nickname;
    std::int64_t chips = 0;
    // The server's seat id.
    std::int32_t seat = -1;
    std::int32_t lv = 0;
    // Experience within the level.
    std::int32_t exp = 0;
};
