#pragma once

#include <cstdint>

namespace server {

// One row of the room table: a game at one level, with its bet limits and seats.
struct RoomKind {
    std::int32_t game = 0;
    std::int32_t subType = 0;
    std::int32_t level = 0;
    std::int64_t minBet = 0;
    std::int64_t maxBet = 0;
    std::int32_t seats = 0;
};

} // namespace server
