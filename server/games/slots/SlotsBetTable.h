#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace server {

// The bets of a slots room: five bets per line by room level, one to nine lines, and the
// progressive jackpot of each level, won by five wilds on a played line at the level's
// largest bet on all nine lines. It starts at 1000 times that largest stake, takes one chip
// in a hundred of every stake, and starts over once won; it is paid on top of the lines.
//
//   level 1      10      20      30      60     100
//   level 2     100     200     300     600    1000
//   level 3    1000    2000    3000    6000   10000
//   level 4   10000   20000   30000   60000  100000
class SlotsBetTable {
public:
    static constexpr int kOptions = 5;
    static constexpr int kMaxLines = 9;
    static constexpr std::int64_t kJackpotSeedMultiple = 1000;
    static constexpr std::int64_t kJackpotShareDivisor = 100;

    // Nothing for a level outside 1..4.
    static std::optional<std::array<std::int64_t, kOptions>> options(int level);
    static bool isValid(int level, std::uint32_t lines, std::uint64_t betPerLine);
    static bool isMaxBet(int level, std::uint32_t lines, std::int64_t betPerLine);
    static std::int64_t jackpotSeed(int level);
    static std::int64_t jackpotShare(std::int64_t stake) { return stake / kJackpotShareDivisor; }
};

} // namespace server
