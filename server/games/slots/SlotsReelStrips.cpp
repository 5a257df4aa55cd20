/*
 * Holds the fixed symbol order of the reels and turns a set of stops into the window that the
 * lines are read from.
 */
#include "server/games/slots/SlotsReelStrips.h"

namespace server {

namespace {

const std::vector<int> kStrips[SlotsPayTable::kReels] = {
    {2, 6, 8, 1, 5, 4, 3, 1, 4, 5, 3, 1, 8, 3, 2, 7, 9, 2, 7, 6, 2, 1, 7, 5, 4, 2, 1, 6, 4, 3, 9, 1, 5, 3, 2, 1, 10},
    {4, 3, 1, 4, 6, 3, 2, 1, 5, 6, 7, 1, 5, 6, 1, 9, 2, 4, 1, 5, 2, 10, 4, 2, 3, 1, 7, 5, 3, 2, 8, 7, 3, 1, 8, 9, 2},
    {2, 5, 10, 4, 1, 2, 3, 6,  7, 1, 3, 8, 4, 1, 3, 2, 1, 3, 5,
     7, 6, 1,  2, 8, 4, 2, 10, 5, 1, 7, 9, 6, 5, 1, 2, 4, 9, 3},
    {8, 2, 3, 5, 2, 4, 1, 2, 9, 8, 4, 5, 7, 6, 1, 7, 5, 1, 2, 6, 1, 3, 10, 1, 7, 9, 1, 2, 4, 3, 1, 4, 3, 6, 2, 5, 3},
    {2, 7, 9, 4, 6, 2, 10, 3, 1, 5, 3, 7, 8, 1, 3, 5, 2, 9, 1, 4, 2, 8, 6, 5, 4, 1, 5, 4, 2, 1, 3, 2, 1, 7, 6, 3, 1},
};

} // namespace

// The reel counts from 0 and must be below kReels.
const std::vector<int>& SlotsReelStrips::strip(int reel) { return kStrips[reel]; }

SlotsPayTable::Grid SlotsReelStrips::grid(const Stops& stops) {
    SlotsPayTable::Grid cells{};
    for (int reel = 0; reel < SlotsPayTable::kReels; ++reel) {
        const std::vector<int>& symbols = kStrips[reel];
        // Cells run row by row, so reel 0 fills cells 0, 5 and 10. A stop of 36 on its 37 symbols
        // shows positions 36, 0 and 1: symbols 10, 2 and 6.
        for (int row = 0; row < SlotsPayTable::kRows; ++row)
            cells[row * SlotsPayTable::kReels + reel] = symbols[(stops[reel] + row) % symbols.size()];
    }
    return cells;
}

} // namespace server
