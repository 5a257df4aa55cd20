#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace common {

// The numbers of the nine-line slot machine that the server pays by and the client shows: the
// cells of each line (cell = row * 5 + reel, row 0 at the top), what a line pays per chip bet
// on it by symbol and run length (symbols 1..10, 10 the wild), and the five bets per line of
// each room level.
//
//   symbol   1    2    3    4    5    6    7     8     9   10 (wild)
//   run 2    1    -    -    -    -    -    -     -     -    -
//   run 3    3   15   20   25   30   35   45    75   100    -
//   run 4   10   30   40   50   70   80  100   175   200    -
//   run 5   85  150  250  400  550  650  800  1250  1750 2000
//
//   level 1      10      20      30      60     100
//   level 2     100     200     300     600    1000
//   level 3    1000    2000    3000    6000   10000
//   level 4   10000   20000   30000   60000  100000
class SlotsTables {
public:
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = kReels * kRows;
    static constexpr int kLines = 9;
    static constexpr int kWild = 10;
    static constexpr int kBetOptions = 5;
    static constexpr std::int64_t kSmallBelow = 5;
    static constexpr std::int64_t kBigFrom = 50;

    using Line = std::array<int, kReels>;
    using BetOptions = std::array<std::int64_t, kBetOptions>;

    // Line 1..9, left to right.
    static const Line& line(int lineNo);
    // 0 unless symbol 1..10 and count 1..5.
    static std::int64_t pay(int symbol, int count);
    // Nothing for a level outside 1..4.
    static std::optional<BetOptions> betsPerLine(int level);
    // The E_SLOTS_WINTYPE of a line's pay: 0 none, 1 (small) below 5, 3 (big) from 50, else 2.
    static int winType(std::int64_t pay);
};

} // namespace common
