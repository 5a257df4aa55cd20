#pragma once

#include <cstdint>
#include <string>

// One gift of the item catalogue. Its shown name and description come from the strings
// table by id, not from here.
struct Item {
    std::int32_t id = 0;
    std::string text1;
    // A picture path, or an animated layout when the name contains "json".
    std::string picture;
    std::string text2;
    // 0 when the item is sold for gold.
    std::int64_t chipPrice = 0;
    std::int32_t goldPrice = 0;
    std::int32_t value6 = 0;
    // Seconds a received gift stays shown.
    std::int32_t duration = 0;
};
