/*
 * Pins down the rules of the game without a scene: the cells of each line, when a run wins, what
 * it pays and how big a win it counts as, plus the frame colours and cell positions. Cells are
 * numbered 0 to 14 row by row from the top left, five to a row; lines run from 1 to 9 and symbols
 * from 1 to 10, with 10 as the wild. getLineInfo gives the cells that lineWin examines, and
 * getWinInfo reports the wins over the first lines. Several tests fill the outputs with marker
 * values beforehand, to prove that refused input leaves them untouched.
 */
#include "games/slots/Lines.h"
#include "games/slots/Logic.h"
#include "games/slots/PayTable.h"

#include "PB/message.pb.h"

#include <gtest/gtest.h>

#include "SlotsTestSupport.h"

namespace slots_test {
namespace {

using Logic = SlotsComponent::Logic;
using PayTable = SlotsComponent::PayTable;

TEST(SlotsLogic, EachLineNamesOneCellPerColumnInItsShape) {
    const struct {
        int line;
        std::vector<int> rows;
    } shapes[] = {
        {1, {1, 1, 1, 1, 1}}, {2, {0, 0, 0, 0, 0}}, {3, {2, 2, 2, 2, 2}}, {4, {0, 1, 2, 1, 0}}, {5, {2, 1, 0, 1, 2}},
        {6, {0, 0, 1, 2, 2}}, {7, {2, 2, 1, 0, 0}}, {8, {1, 0, 1, 2, 1}}, {9, {1, 2, 1, 0, 1}},
    };
    for (const auto& shape : shapes) {
        std::vector<int> cells;
        Logic::getLineInfo(shape.line, cells);
        std::vector<int> expected;
        for (int column = 0; column < 5; ++column)
            expected.push_back(shape.rows[column] * 5 + column);
        EXPECT_EQ(cells, expected) << "line " << shape.line;
    }
    for (int outside : {0, 10, -1}) {
        // The 7 is a marker that must survive a line number outside 1 to 9.
        std::vector<int> cells{7};
        Logic::getLineInfo(outside, cells);
        EXPECT_EQ(cells, std::vector<int>{7}) << outside;
    }
}

TEST(SlotsLogic, ARunPaysFromTheLeftWithWildsStandingInForAnySymbol) {
    // A leading wild takes the first ordinary symbol after it, so 10 10 3 3 5 is four threes,
    // while five wilds stay symbol 10. The run ends at the first mismatch, even if the symbol
    // returns later. A run must also pay: 10 1 2 2 2 wins as a pair of ones, but a pair of twos is
    // no win.
    const struct {
        std::vector<int> line; // the symbols of line 1, left to right
        bool wins;
        int symbol;
        int count;
    } cases[] = {
        {{1, 1, 7, 2, 2}, true, 1, 2},   {{2, 2, 7, 3, 3}, false, 0, 0},      {{4, 4, 4, 1, 4}, true, 4, 3},
        {{9, 9, 9, 9, 9}, true, 9, 5},   {{10, 10, 10, 10, 10}, true, 10, 5}, {{10, 10, 3, 3, 5}, true, 3, 4},
        {{3, 10, 10, 4, 4}, true, 3, 3}, {{10, 1, 2, 2, 2}, true, 1, 2},      {{5, 10, 5, 10, 5}, true, 5, 5},
        {{6, 7, 6, 6, 6}, false, 0, 0},  {{10, 10, 10, 10, 4}, true, 4, 5},   {{7, 7, 10, 8, 8}, true, 7, 3},
    };
    for (const auto& c : cases) {
        Symbols symbols(15, 2);
        for (int column = 0; column < 5; ++column)
            symbols[5 + column] = c.line[column];
        // Symbols of other rows must not leak into the line.
        symbols[0] = symbols[10] = c.line[0];
        std::set<int> cells{14};
        // Symbol and count are written only on a win, so the -1 must remain otherwise.
        int symbol = -1, count = -1;
        std::vector<int> line;
        Logic::getLineInfo(1, line);
        EXPECT_EQ(Logic::lineWin(symbols, line, cells, symbol, count), c.wins) << ::testing::PrintToString(c.line);
        if (c.wins) {
            EXPECT_EQ(symbol, c.symbol) << ::testing::PrintToString(c.line);
            EXPECT_EQ(count, c.count) << ::testing::PrintToString(c.line);
            std::set<int> expected{14};
            for (int i = 0; i < c.count; ++i)
                expected.insert(5 + i);
            EXPECT_EQ(cells, expected) << "the run's cells join the set";
        } else {
            EXPECT_EQ(symbol, -1);
            EXPECT_EQ(cells, std::set<int>{14});
        }
    }
}

TEST(SlotsLogic, MalformedGridsAndLinesNeverWin) {
    const std::vector<int> line{5, 6, 7, 8, 9};
    const Symbols fine(15, 9);
    // The grids are full of nines, which would win if well formed. The cases are a cell too few
    // and too many, symbol 0 on the line, symbol 11 in the top row away from the line, a line of
    // four cells, and cells 15 and -1. The whole grid is validated, not just the cells on the
    // line.
    const struct {
        Symbols symbols;
        std::vector<int> line;
    } cases[] = {
        {Symbols(14, 9), line},
        {Symbols(16, 9), line},
        {grid({9, 9, 9, 9, 9}, {9, 9, 0, 9, 9}, {9, 9, 9, 9, 9}), line},
        {grid({9, 9, 9, 9, 11}, {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}), line},
        {fine, {5, 6, 7, 8}},
        {fine, {5, 6, 7, 8, 15}},
        {fine, {-1, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        std::set<int> cells;
        int symbol = 0, count = 0;
        EXPECT_FALSE(Logic::lineWin(c.symbols, c.line, cells, symbol, count));
        EXPECT_TRUE(cells.empty());
    }
}

TEST(SlotsLogic, WinInfoEvaluatesTheFirstLinesOnlyAndLeavesItsOutputsAloneWhenAskedWrongly) {
    // Top row of sevens, middle row broken, bottom row starts with a pair of ones.
    const Symbols symbols = grid({7, 7, 7, 7, 2}, {3, 4, 5, 6, 8}, {1, 1, 2, 9, 9});
    Logic::Wins wins;
    std::set<int> cells;
    Logic::getWinInfo(symbols, 3, wins, cells);
    EXPECT_EQ(wins, (Logic::Wins{{2, {7, 4}}, {3, {1, 2}}}));
    EXPECT_EQ(cells, (std::set<int>{0, 1, 2, 3, 10, 11}));
    // The outputs still hold the earlier result, so a valid call must replace them even when
    // nothing wins.
    Logic::getWinInfo(symbols, 1, wins, cells);
    EXPECT_TRUE(wins.empty()) << "line 1 alone does not win";
    EXPECT_TRUE(cells.empty());

    const Logic::Wins before{{4, {2, 3}}};
    const std::set<int> cellsBefore{1, 2};
    for (int lineCount : {0, 10}) {
        wins = before;
        cells = cellsBefore;
        Logic::getWinInfo(symbols, lineCount, wins, cells);
        EXPECT_EQ(wins, before) << lineCount;
        EXPECT_EQ(cells, cellsBefore) << lineCount;
    }
    Symbols withZero = symbols;
    withZero[6] = 0;
    Logic::getWinInfo(withZero, 9, wins, cells);
    EXPECT_EQ(wins, before);
    EXPECT_EQ(cells, cellsBefore);
}

TEST(SlotsPayTable, PaysAndWinTypesFollowThePostedTable) {
    // Rows are symbols 1 to 10 and columns are counts 1 to 5. Only symbol 1 pays for a pair, and
    // the wild pays only for all five.
    const int pays[10][5] = {
        {0, 1, 3, 10, 85},   {0, 0, 15, 30, 150},  {0, 0, 20, 40, 250},   {0, 0, 25, 50, 400},    {0, 0, 30, 70, 550},
        {0, 0, 35, 80, 650}, {0, 0, 45, 100, 800}, {0, 0, 75, 175, 1250}, {0, 0, 100, 200, 1750}, {0, 0, 0, 0, 2000},
    };
    for (int symbol = 1; symbol <= 10; ++symbol) {
        for (int count = 1; count <= 5; ++count)
            EXPECT_EQ(PayTable::getPayInfo(symbol, count), pays[symbol - 1][count - 1]) << symbol << "x" << count;
    }
    for (const auto& [symbol, count] : std::vector<std::pair<int, int>>{{0, 3}, {11, 3}, {9, 0}, {9, 6}})
        EXPECT_EQ(PayTable::getPayInfo(symbol, count), 0) << symbol << "x" << count;

    // The type follows the pay in these cases: 1 and 3 are small, 10 to 45 medium, 50 and above
    // big, and whatever pays nothing is normal. Symbol 7 three times pays 45 and is medium, while
    // symbol 4 four times pays 50 and is big.
    const struct {
        int symbol, count, type;
    } types[] = {
        {1, 2, E_SLOTS_WINTYPE_SMALL},   {1, 3, E_SLOTS_WINTYPE_SMALL},  {1, 4, E_SLOTS_WINTYPE_MEDIUM},
        {2, 3, E_SLOTS_WINTYPE_MEDIUM},  {8, 3, E_SLOTS_WINTYPE_BIG},    {4, 4, E_SLOTS_WINTYPE_BIG},
        {1, 5, E_SLOTS_WINTYPE_BIG},     {10, 5, E_SLOTS_WINTYPE_BIG},   {2, 2, E_SLOTS_WINTYPE_NORMAL},
        {10, 4, E_SLOTS_WINTYPE_NORMAL}, {0, 5, E_SLOTS_WINTYPE_NORMAL}, {7, 3, E_SLOTS_WINTYPE_MEDIUM},
    };
    for (const auto& t : types)
        EXPECT_EQ(PayTable::getWinType(t.symbol, t.count), t.type) << t.symbol << "x" << t.count;
}

TEST(SlotsLines, EachLineTintsItsFramesWithItsColourMaskedToEE) {
    // The mask 0xEE clears bits 0 and 4 of a channel, so a full 255 becomes 238 and no channel
    // here can be higher.
    const engine::Color3B applied[] = {{40, 134, 228}, {204, 6, 6},   {36, 226, 44},  {226, 228, 14}, {230, 138, 0},
                                       {138, 8, 198},  {14, 40, 200}, {234, 98, 164}, {98, 170, 234}};
    for (int line = 1; line <= 9; ++line) {
        const engine::Color3B colour = SlotsComponent::Lines::appliedColor(line);
        // The channels are cast to int so that a failure prints numbers and not characters.
        EXPECT_EQ(colour, applied[line - 1])
            << "line " << line << ": " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
}

TEST(SlotsComponent, CellsSitOnTheGridOfTheReelSet) {
    // The first, middle and last cells fix the layout: the centre of the grid is the origin, x
    // grows with the column and y falls with the row.
    EXPECT_EQ(SlotsComponent::cellPosition(0), engine::Vec2(-202, 95));
    EXPECT_EQ(SlotsComponent::cellPosition(7), engine::Vec2(0, 0));
    EXPECT_EQ(SlotsComponent::cellPosition(14), engine::Vec2(202, -95));
    // Seeds the drand48 family of generators with a constant. The loop samples the range 1 to 9
    // and stops at the first symbol outside it.
    srand48(7);
    for (int i = 0; i < 2000; ++i) {
        const int symbol = SlotsComponent::randomOrdinarySymbol();
        ASSERT_GE(symbol, 1);
        ASSERT_LE(symbol, 9) << "the wild never comes by chance";
    }
}

} // namespace
} // namespace slots_test
