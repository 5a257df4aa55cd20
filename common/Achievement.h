#pragma once

#include <cstdint>
#include <string>

// One level of one achievement in the catalogue. Name and condition come from the strings
// table by the level's key.
struct Achievement {
    std::int32_t type = 0;
    std::int32_t subType = 0;
    std::int32_t level = 0;
    std::string text1;
    std::string text2;
    // Progress value that completes this level.
    std::int64_t target = 0;
    // Paid rewards as shown; "0" when none.
    std::string rewardChips;
    std::string rewardGold;
};
