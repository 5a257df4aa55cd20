/*
 * Finds the winning lines of a grid. getWinInfo fetches the cells of each played line with
 * getLineInfo and passes them to lineWin, which measures the run from the first column and, on a
 * win, reports symbol and length and adds the cells to a set shared by all lines.
 */
#include "games/slots/Logic.h"

#include "common/SlotsTables.h"

#include <algorithm>

using Logic = SlotsComponent::Logic;

bool Logic::isLine(const std::vector<int>& line) {
    return line.size() == kColumns &&
           std::all_of(line.begin(), line.end(), [](int cell) { return cell >= 0 && cell < kCells; });
}

bool Logic::lineWin(const Symbols& symbols, const std::vector<int>& line, std::set<int>& cells, int& symbol,
                    int& count) {
    if (!isResult(symbols) || !isLine(line))
        return false;
    int run = symbols[line[0]];
    int length = 1;
    for (int column = 1; column < kColumns; ++column) {
        const int next = symbols[line[column]];
        // For wild, wild, 3, 3, 5 the run starts as wild, becomes 3 at the third column and stops
        // at the 5: symbol 3, length 4.
        if (next == kWild) {
            ++length;
        } else if (run == kWild || run == next) {
            run = next;
            ++length;
        } else {
            break;
        }
    }
    // Three of a kind wins; of two only the cheapest symbol does.
    const bool wins = length >= 3 || (length == 2 && run == 1);
    // Outputs are written only past this point, so a losing line leaves them untouched.
    if (!wins)
        return false;
    cells.insert(line.begin(), line.begin() + length);
    symbol = run;
    count = length;
    return true;
}

void Logic::getLineInfo(int lineNo, std::vector<int>& cells) {
    if (lineNo < 1 || lineNo > kLines)
        return;
    const common::SlotsTables::Line& line = common::SlotsTables::line(lineNo);
    cells.assign(line.begin(), line.end());
}

void Logic::getWinInfo(const Symbols& symbols, int lineCount, Wins& wins, std::set<int>& cells) {
    if (!isResult(symbols) || lineCount < 1 || lineCount > kLines)
        return;
    wins.clear();
    cells.clear();
    std::vector<int> line;
    for (int lineNo = 1; lineNo <= lineCount; ++lineNo) {
        getLineInfo(lineNo, line);
        int symbol = 0;
        int count = 0;
        // Cells is a set, so a cell shared by two winning lines is kept once.
        if (lineWin(symbols, line, cells, symbol, count))
            wins[lineNo] = {symbol, count};
    }
}
