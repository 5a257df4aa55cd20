#pragma once

#include "games/slots/SlotsComponent.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// The nine pay lines and how a line wins. Wins pay from the leftmost reel: a wild continues
// any run, and a run that starts on wilds takes the first other symbol as its own.
class SlotsComponent::Logic {
public:
    // A winning line: its symbol and the length of its run.
    using LineWin = std::pair<int, int>;
    // Line number 1..9 -> its win.
    using Wins = std::map<int, LineWin>;

    // On a win adds the first `count` cells of the line to `cells` and sets `symbol` and
    // `count`; false (and nothing changed) for no win or a malformed grid or line.
    static bool lineWin(const Symbols& symbols, const std::vector<int>& line, std::set<int>& cells, int& symbol,
                        int& count);
    // Replaces `cells` with the cells of line 1..9; leaves it as it is for any other number.
    static void getLineInfo(int lineNo, std::vector<int>& cells);
    // Evaluates lines 1..lineCount into `wins` and the winning cells of them all into
    // `cells`; leaves both as they are for a malformed grid or a line count outside 1..9.
    static void getWinInfo(const Symbols& symbols, int lineCount, Wins& wins, std::set<int>& cells);

private:
    static bool isLine(const std::vector<int>& line);
};
