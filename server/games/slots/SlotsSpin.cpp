/*
 * Adds up what the played lines of a grid pay per chip, noting the best line and five wilds, and
 * writes a grid as text for the client.
 */
#include "server/games/slots/SlotsSpin.h"

#include <algorithm>

namespace server {

SlotsSpin SlotsSpin::evaluate(const SlotsPayTable::Grid& grid, int lines) {
    SlotsSpin spin;
    spin._grid = grid;
    for (int lineNo = 1; lineNo <= lines; ++lineNo) {
        const auto win = SlotsPayTable::lineWin(grid, lineNo);
        if (!win)
            continue;
        spin._multiple += win->pay;
        // Kept apart from the sum because the win type follows the best single line: pays of 5 and
        // 20 give multiple 25 but largest 20.
        spin._largestPay = std::max(spin._largestPay, win->pay);
        spin._fiveWilds =
            spin._fiveWilds || (win->symbol == SlotsPayTable::kWild && win->count == SlotsPayTable::kReels);
    }
    return spin;
}

std::string SlotsSpin::resultText(const SlotsPayTable::Grid& grid) {
    static const char kDigits[] = "0123456789a";
    std::string text;
    for (int symbol : grid)
        text += kDigits[symbol];
    return text;
}

} // namespace server
