#pragma once

#include <cstdint>
#include <string>

// One gift that a player received, as the seat views and the gift tab show it.
struct BagGiftItem {
    // An item id of the gift catalogue.
    std::int32_t giftId = 0;
    std::int32_t fromPid = 0;
    std::string fromNick;
    std::int32_t fromFace = 0;
    std::int32_t fromSex = 0;
    // Seconds since the epoch at which the gift stops showing on the seat; 0 for an item
    // that the catalogue does not know, which therefore never shows.
    std::int32_t expireTime = 0;
};
