#pragma once

#include "server/games/slots/SlotsPayTable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace server {

// The five reel strips. A spin stops each reel at a position drawn uniformly over its strip;
// the window shows that symbol and the next two below it, the strip running round.
//
// Every strip holds 7 of symbol 1, 6 of 2, 5 of 3, 4 each of 4 and 5, 3 each of 6 and 7, 2
// each of 8 and 9 and one wild, the middle reel two wilds (37 and 38 symbols), and no symbol
// within two places of itself, so that a reel never shows one symbol twice. Each line then
// returns 95.16 % of its bet (computed over every combination of the symbols' frequencies;
// the expected value of a line does not depend on its shape, because every row of a reel
// shows a symbol with the same frequency); a line pays one spin in 14.6.
class SlotsReelStrips {
public:
    using Stops = std::array<std::uint32_t, SlotsPayTable::kReels>;

    static const std::vector<int>& strip(int reel);
    static std::uint32_t length(int reel) { return static_cast<std::uint32_t>(strip(reel).size()); }
    // Stops beyond a strip's end run round.
    static SlotsPayTable::Grid grid(const Stops& stops);
};

} // namespace server
