#pragma once

#include <cstdint>

namespace server {

// The bets of a slots room: a bet per line of the level's five (common::SlotsTables), one to
// nine lines, and the progressive jackpot of each level, won by five wilds on a played line at
// the level's largest bet on all nine lines. It starts at 1000 times that largest stake, takes
// one chip in a hundred of every stake, and starts over once won; it is paid on top of the
// lines.
class SlotsBetTable {
public:
    static constexpr int kMaxLines = 9;
    static constexpr std::int64_t kJackpotSeedMultiple = 1000;
    static constexpr std::int64_t kJackpotShareDivisor = 100;

    static bool isValid(int level, std::uint32_t lines, std::uint64_t betPerLine);
    static bool isMaxBet(int level, std::uint32_t lines, std::int64_t betPerLine);
    static std::int64_t jackpotSeed(int level);
    static std::int64_t jackpotShare(std::int64_t stake) { return stake / kJackpotShareDivisor; }
};

} // namespace server
