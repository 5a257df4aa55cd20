#pragma once

#include "server/games/slots/SlotsPayTable.h"

#include <cstdint>
#include <string>

namespace server {

// What one spin of the played lines wins, in chips per chip bet on each line.
class SlotsSpin {
public:
    // Lines 1..lines of the grid.
    static SlotsSpin evaluate(const SlotsPayTable::Grid& grid, int lines);
    // The grid as the client reads it: one hexadecimal digit per cell, "a" for the wild.
    static std::string resultText(const SlotsPayTable::Grid& grid);

    const SlotsPayTable::Grid& grid() const { return _grid; }
    // The sum of the played lines' pays.
    std::int64_t multiple() const { return _multiple; }
    // The win type of the best paying line; 0 without a win.
    int winType() const { return common::SlotsTables::winType(_largestPay); }
    // Five wilds on a played line.
    bool fiveWilds() const { return _fiveWilds; }

private:
    SlotsPayTable::Grid _grid{};
    std::int64_t _multiple = 0;
    std::int64_t _largestPay = 0;
    bool _fiveWilds = false;
};

} // namespace server
