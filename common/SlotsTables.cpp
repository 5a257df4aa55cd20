/*
 * Holds the slot machine's fixed numbers and answers lookups in them. Callers pass line numbers,
 * symbols, run lengths and room levels counted from 1, which the lookups shift to array indexes
 * counted from 0.
 */
#include "common/SlotsTables.h"

namespace common {

namespace {

constexpr SlotsTables::Line kLineCells[SlotsTables::kLines] = {
    {5, 6, 7, 8, 9},   {0, 1, 2, 3, 4},   {10, 11, 12, 13, 14}, {0, 6, 12, 8, 4}, {10, 6, 2, 8, 14},
    {0, 1, 7, 13, 14}, {10, 11, 7, 3, 4}, {5, 1, 7, 13, 9},     {5, 11, 7, 3, 9},
};

// Row is symbol - 1, column is run length - 1: symbol 3 with a run of 4 reads kPays[2][3], which
// is 40.
constexpr std::int64_t kPays[SlotsTables::kWild][SlotsTables::kReels] = {
    {0, 1, 3, 10, 85},   {0, 0, 15, 30, 150},  {0, 0, 20, 40, 250},   {0, 0, 25, 50, 400},    {0, 0, 30, 70, 550},
    {0, 0, 35, 80, 650}, {0, 0, 45, 100, 800}, {0, 0, 75, 175, 1250}, {0, 0, 100, 200, 1750}, {0, 0, 0, 0, 2000},
};

constexpr SlotsTables::BetOptions kLevelOneBets = {10, 20, 30, 60, 100};
constexpr int kLevels = 4;

} // namespace

// The number is not checked here, so callers must keep it within 1..kLines.
const SlotsTables::Line& SlotsTables::line(int lineNo) { return kLineCells[lineNo - 1]; }

std::int64_t SlotsTables::pay(int symbol, int count) {
    if (symbol < 1 || symbol > kWild || count < 1 || count > kReels)
        return 0;
    return kPays[symbol - 1][count - 1];
}

// Each level bets ten times the one below.
std::optional<SlotsTables::BetOptions> SlotsTables::betsPerLine(int level) {
    if (level < 1 || level > kLevels)
        return std::nullopt;
    BetOptions bets = kLevelOneBets;
    // Level 1 skips the loop; level 3 runs it twice, turning 10 into 1000.
    for (int i = 1; i < level; ++i) {
        for (std::int64_t& bet : bets)
            bet *= 10;
    }
    return bets;
}

int SlotsTables::winType(std::int64_t pay) {
    if (pay <= 0)
        return 0;
    if (pay < kSmallBelow)
        return 1;
    return pay < kBigFrom ? 2 : 3;
}

} // namespace common
