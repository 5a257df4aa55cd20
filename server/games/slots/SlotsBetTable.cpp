/*
 * Answers questions about a level's bets from the shared table; for a level without bets, no bet
 * is valid or the largest, and the seed is 0.
 */
#include "server/games/slots/SlotsBetTable.h"

#include "common/SlotsTables.h"

#include <algorithm>

namespace server {

bool SlotsBetTable::isValid(int level, std::uint32_t lines, std::uint64_t betPerLine) {
    const auto bets = common::SlotsTables::betsPerLine(level);
    if (!bets || lines < 1 || lines > kMaxLines)
        return false;
    return std::any_of(bets->begin(), bets->end(),
                       [betPerLine](std::int64_t bet) { return static_cast<std::uint64_t>(bet) == betPerLine; });
}

bool SlotsBetTable::isMaxBet(int level, std::uint32_t lines, std::int64_t betPerLine) {
    const auto bets = common::SlotsTables::betsPerLine(level);
    return bets && lines == kMaxLines && betPerLine == bets->back();
}

std::int64_t SlotsBetTable::jackpotSeed(int level) {
    const auto bets = common::SlotsTables::betsPerLine(level);
    // The last bet must be the largest. If it is 100, the seed is 100 * 9 * 1000 = 900000.
    return bets ? bets->back() * kMaxLines * kJackpotSeedMultiple : 0;
}

} // namespace server
