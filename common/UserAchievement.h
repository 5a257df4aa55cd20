#pragma once

#include <cstdint>

// A player's progress on one achievement, as the server reports it.
struct UserAchievement {
    std::int32_t type = 0;
    std::int32_t subType = 0;
    // Levels collected so far.
    std::int32_t getLevel = 0;
    std::uint64_t value = 0;
};
