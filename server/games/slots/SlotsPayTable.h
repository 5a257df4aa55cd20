#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace server {

// The nine-line machine as the client draws it: 15 cells row by row from the top left
// (cell = row * 5 + reel), symbols 1..10 with 10 the wild, and what a line pays per chip bet
// on it. A line wins with a run from the leftmost reel: a wild continues any run, a run that
// starts on wilds takes the first other symbol, three or more of a symbol pay, and of two only
// symbol 1 does.
//
//   symbol   1    2    3    4    5    6    7     8     9   10 (wild)
//   run 2    1    -    -    -    -    -    -     -     -    -
//   run 3    3   15   20   25   30   35   45    75   100    -
//   run 4   10   30   40   50   70   80  100   175   200    -
//   run 5   85  150  250  400  550  650  800  1250  1750 2000
class SlotsPayTable {
public:
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = kReels * kRows;
    static constexpr int kLines = 9;
    static constexpr int kWild = 10;

    using Grid = std::array<int, kCells>;
    using Line = std::array<int, kReels>;

    struct LineWin {
        int symbol = 0;
        int count = 0;
        std::int64_t pay = 0;
    };

    // Line 1..9 left to right.
    static const Line& line(int lineNo);
    // 0 unless symbol 1..10 and count 1..5.
    static std::int64_t pay(int symbol, int count);
    // Nothing when the line does not pay.
    static std::optional<LineWin> lineWin(const Grid& grid, int lineNo);
    // The client's E_SLOTS_WINTYPE of a line pay: 0 none, 1 below 5, 2 below 50, 3 from 50.
    static int winType(std::int64_t pay);
};

} // namespace server
