#include "server/games/slots/SlotsPayTable.h"

namespace server {

namespace {

constexpr SlotsPayTable::Line kLineCells[SlotsPayTable::kLines] = {
    {5, 6, 7, 8, 9},   {0, 1, 2, 3, 4},   {10, 11, 12, 13, 14}, {0, 6, 12, 8, 4}, {10, 6, 2, 8, 14},
    {0, 1, 7, 13, 14}, {10, 11, 7, 3, 4}, {5, 1, 7, 13, 9},     {5, 11, 7, 3, 9},
};

constexpr std::int64_t kPays[SlotsPayTable::kWild][SlotsPayTable::kReels] = {
    {0, 1, 3, 10, 85},   {0, 0, 15, 30, 150},  {0, 0, 20, 40, 250},   {0, 0, 25, 50, 400},    {0, 0, 30, 70, 550},
    {0, 0, 35, 80, 650}, {0, 0, 45, 100, 800}, {0, 0, 75, 175, 1250}, {0, 0, 100, 200, 1750}, {0, 0, 0, 0, 2000},
};

constexpr std::int64_t kSmallBelow = 5;
constexpr std::int64_t kBigFrom = 50;

} // namespace

const SlotsPayTable::Line& SlotsPayTable::line(int lineNo) { return kLineCells[lineNo - 1]; }

std::int64_t SlotsPayTable::pay(int symbol, int count) {
    if (symbol < 1 || symbol > kWild || count < 1 || count > kReels)
        return 0;
    return kPays[symbol - 1][count - 1];
}

std::optional<SlotsPayTable::LineWin> SlotsPayTable::lineWin(const Grid& grid, int lineNo) {
    const Line& cells = line(lineNo);
    int run = grid[cells[0]];
    int count = 1;
    for (int reel = 1; reel < kReels; ++reel) {
        const int next = grid[cells[reel]];
        if (next != kWild && run != kWild && next != run)
            break;
        if (next != kWild)
            run = next;
        ++count;
    }
    const std::int64_t paid = pay(run, count);
    if (paid <= 0)
        return std::nullopt;
    return LineWin{run, count, paid};
}

int SlotsPayTable::winType(std::int64_t pay) {
    if (pay <= 0)
        return 0;
    if (pay < kSmallBelow)
        return 1;
    return pay < kBigFrom ? 2 : 3;
}

} // namespace server
