/*
 * Follows one line from the leftmost reel, growing the run until a symbol breaks it, then looks up
 * its pay.
 */
#include "server/games/slots/SlotsPayTable.h"

namespace server {

std::optional<SlotsPayTable::LineWin> SlotsPayTable::lineWin(const Grid& grid, int lineNo) {
    const common::SlotsTables::Line& cells = common::SlotsTables::line(lineNo);
    int run = grid[cells[0]];
    int count = 1;
    for (int reel = 1; reel < kReels; ++reel) {
        const int next = grid[cells[reel]];
        if (next != kWild && run != kWild && next != run)
            break;
        // Wild, wild, 3, wild, 5 turns the run into 3 at the third reel and ends with count 4.
        if (next != kWild)
            run = next;
        ++count;
    }
    const std::int64_t paid = common::SlotsTables::pay(run, count);
    if (paid <= 0)
        return std::nullopt;
    return LineWin{run, count, paid};
}

} // namespace server
