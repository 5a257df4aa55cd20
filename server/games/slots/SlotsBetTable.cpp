#include "server/games/slots/SlotsBetTable.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::array<std::int64_t, SlotsBetTable::kOptions> kLevelOne = {10, 20, 30, 60, 100};
constexpr int kLevels = 4;

} // namespace

std::optional<std::array<std::int64_t, SlotsBetTable::kOptions>> SlotsBetTable::options(int level) {
    if (level < 1 || level > kLevels)
        return std::nullopt;
    std::int64_t scale = 1;
    for (int i = 1; i < level; ++i)
        scale *= 10;
    std::array<std::int64_t, kOptions> bets = kLevelOne;
    for (std::int64_t& bet : bets)
        bet *= scale;
    return bets;
}

bool SlotsBetTable::isValid(int level, std::uint32_t lines, std::uint64_t betPerLine) {
    const auto bets = options(level);
    if (!bets || lines < 1 || lines > kMaxLines)
        return false;
    return std::any_of(bets->begin(), bets->end(),
                       [betPerLine](std::int64_t bet) { return static_cast<std::uint64_t>(bet) == betPerLine; });
}

bool SlotsBetTable::isMaxBet(int level, std::uint32_t lines, std::int64_t betPerLine) {
    const auto bets = options(level);
    return bets && lines == kMaxLines && betPerLine == bets->back();
}

std::int64_t SlotsBetTable::jackpotSeed(int level) {
    const auto bets = options(level);
    return bets ? bets->back() * kMaxLines * kJackpotSeedMultiple : 0;
}

} // namespace server
