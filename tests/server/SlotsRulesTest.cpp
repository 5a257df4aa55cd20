/*
 * Checks the slots rules without a server. Grids made by hand go through SlotsSpin::evaluate to
 * test pays, win types and the result text, and the reel strips are tested for their layout. The
 * return to the player is then found twice, once exactly from the symbol frequencies of one line
 * and once by simulating spins from a seeded stop source, and both must agree on 0.9516. The last
 * tests cover the secure stop source and the bet table.
 */
#include "server/games/slots/ReelStopSource.h"
#include "server/games/slots/SecureReelStopSource.h"
#include "server/games/slots/SlotsBetTable.h"
#include "server/games/slots/SlotsPayTable.h"
#include "server/games/slots/SlotsReelStrips.h"
#include "server/games/slots/SlotsSpin.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

using server::SlotsBetTable;
using server::SlotsPayTable;
using server::SlotsReelStrips;
using server::SlotsSpin;
using Grid = SlotsPayTable::Grid;

// A grid with the given symbols on line 1 (the middle row) and the rest filled so that no
// other line pays.
Grid middleRow(std::array<int, 5> symbols) {
    // The grid is stored row by row, five cells to a row, so a cell is at row * 5 + reel and the
    // middle row begins at 5.
    Grid grid = {2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 7, 8, 9, 2, 3};
    for (int reel = 0; reel < 5; ++reel)
        grid[5 + reel] = symbols[reel];
    return grid;
}

// Stops from a seeded generator, so that a long simulation always plays the same spins.
class SeededStops : public server::ReelStopSource {
public:
    explicit SeededStops(unsigned seed) : _generator(seed) {}
    SlotsReelStrips::Stops next() override {
        SlotsReelStrips::Stops stops{};
        // Both ends of the distribution are included, so the upper one is the length less one.
        for (int reel = 0; reel < 5; ++reel)
            stops[reel] =
                std::uniform_int_distribution<std::uint32_t>(0, SlotsReelStrips::length(reel) - 1)(_generator);
        return stops;
    }

private:
    std::mt19937 _generator;
};

TEST(SlotsPayTable, LinesPayFromTheLeftByThePostedTableAndWinTypesFollowTheBestLine) {
    // Symbol 10 stands in for others: 10 10 3 3 5 counts as four 3s and pays 40, and 3 10 10 4 5
    // as three 3s for 20. The run must begin on the first reel without a gap, so 6 1 6 6 6 pays
    // nothing. A pair is enough for symbol 1 but not for symbol 2.
    const struct {
        std::array<int, 5> line;
        std::int64_t pay;
        int winType;
    } cases[] = {
        {{1, 1, 7, 2, 3}, 1, 1},    {{2, 2, 7, 3, 4}, 0, 0},    {{10, 10, 10, 10, 10}, 2000, 3},
        {{10, 10, 3, 3, 5}, 40, 2}, {{3, 10, 10, 4, 5}, 20, 2}, {{9, 9, 9, 9, 9}, 1750, 3},
        {{1, 1, 1, 1, 1}, 85, 3},   {{2, 2, 2, 5, 6}, 15, 2},   {{10, 10, 10, 4, 5}, 50, 3},
        {{1, 10, 1, 2, 3}, 3, 1},   {{4, 4, 4, 4, 2}, 50, 3},   {{6, 1, 6, 6, 6}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        const SlotsSpin spin = SlotsSpin::evaluate(middleRow(c.line), 1);
        EXPECT_EQ(spin.multiple(), c.pay);
        EXPECT_EQ(spin.winType(), c.winType);
        EXPECT_EQ(spin.fiveWilds(), c.pay == 2000);
    }
    // The values sit on both sides of each limit: 1 to 4 is type 1, 5 to 49 is type 2, and 50 or
    // more is type 3.
    for (const auto& [pay, type] : std::map<std::int64_t, int>{{0, 0}, {1, 1}, {4, 1}, {5, 2}, {49, 2}, {50, 3}})
        EXPECT_EQ(common::SlotsTables::winType(pay), type) << pay;
}

TEST(SlotsPayTable, ASpinAddsThePlayedLinesAndTakesItsWinTypeFromTheLargest) {
    // Top row 1 1 2..: line 2 pays 1; bottom row three 8s: line 3 pays 75; line 6 starts
    // 1 1 on the top row and pays 1.
    const Grid grid = {1, 1, 2, 3, 4, 5, 6, 7, 9, 5, 8, 8, 8, 2, 6};
    const struct {
        int lines;
        std::int64_t multiple;
        int winType;
    } cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 76, 3}, {6, 77, 3}, {9, 77, 3}};
    for (const auto& c : cases) {
        const SlotsSpin spin = SlotsSpin::evaluate(grid, c.lines);
        EXPECT_EQ(spin.multiple(), c.multiple) << c.lines << " lines";
        EXPECT_EQ(spin.winType(), c.winType) << c.lines << " lines";
    }
    EXPECT_EQ(SlotsSpin::resultText(grid), "112345679588826");
    // Symbol 10 is written as the letter a, which keeps the text at one character a cell, 15 in
    // all.
    EXPECT_EQ(SlotsSpin::resultText(middleRow({10, 1, 2, 3, 10})), "23456a123a78923");
}

TEST(SlotsReelStrips, AReelShowsThreeNeighboursOfItsStripRunningRound) {
    for (int reel = 0; reel < 5; ++reel) {
        const std::vector<int>& strip = SlotsReelStrips::strip(reel);
        EXPECT_EQ(strip.size(), reel == 2 ? 38u : 37u);
        for (std::size_t i = 0; i < strip.size(); ++i) {
            ASSERT_TRUE(strip[i] >= 1 && strip[i] <= 10);
            // A symbol differs from the next two, also across the strip's end, so a reel never
            // shows the same symbol twice in its three rows.
            EXPECT_NE(strip[i], strip[(i + 1) % strip.size()]) << "reel " << reel << " at " << i;
            EXPECT_NE(strip[i], strip[(i + 2) % strip.size()]) << "reel " << reel << " at " << i;
        }
    }
    const std::uint32_t last = SlotsReelStrips::length(4) - 1;
    // A stop is the strip place shown in the top row, with the next two below it. Reel 1 stopped
    // at 1 therefore has place 2 in the middle row, and reel 2 stopped at 2 has place 4 at the
    // bottom. The fifth reel stops at its last place, so its lower rows come from places 0 and 1.
    const Grid grid = SlotsReelStrips::grid({0, 1, 2, 3, last});
    const std::vector<int>& fifth = SlotsReelStrips::strip(4);
    EXPECT_EQ(grid[0], SlotsReelStrips::strip(0)[0]);
    EXPECT_EQ(grid[5 + 1], SlotsReelStrips::strip(1)[2]);
    EXPECT_EQ(grid[10 + 2], SlotsReelStrips::strip(2)[4]);
    EXPECT_EQ(grid[4], fifth[last]);
    EXPECT_EQ(grid[9], fifth[0]) << "the strip runs round";
    EXPECT_EQ(grid[14], fifth[1]);
}

// The return a line is built for: every combination of five symbols, weighted by how often
// each reel shows them.
TEST(SlotsReelStrips, EachLineReturnsTheStatedShareOfItsBet) {
    // Each strip place reaches the middle row at exactly one stop, so with even stops a symbol's
    // share of the strip is its chance of landing there. The shares of a reel add up to 1.
    std::array<std::map<int, double>, 5> frequency;
    for (int reel = 0; reel < 5; ++reel) {
        for (int symbol : SlotsReelStrips::strip(reel))
            frequency[reel][symbol] += 1.0 / SlotsReelStrips::length(reel);
    }
    double expected = 0;
    double hits = 0;
    Grid grid{};
    for (const auto& [a, pa] : frequency[0])
        for (const auto& [b, pb] : frequency[1])
            for (const auto& [c, pc] : frequency[2])
                for (const auto& [d, pd] : frequency[3])
                    for (const auto& [e, pe] : frequency[4]) {
                        grid = middleRow({a, b, c, d, e});
                        const auto win = SlotsPayTable::lineWin(grid, 1);
                        // The reels stop independently of one another, so their chances multiply.
                        const double chance = pa * pb * pc * pd * pe;
                        expected += win ? chance * static_cast<double>(win->pay) : 0;
                        hits += win ? chance : 0;
                    }
    // Pays are multiples of the line's bet, so the weighted sum is the share returned: 95.16 of
    // every 100 staked. The inverse of the hit chance says that a line wins about once in 14.6
    // spins.
    EXPECT_NEAR(expected, 0.9516, 0.0001);
    EXPECT_NEAR(1 / hits, 14.6, 0.05);
}

TEST(SlotsReelStrips, AMillionSimulatedSpinsOnNineLinesReturnBetween90And98PerCent) {
    SeededStops stops(20261224);
    constexpr int kSpins = 1'000'000;
    std::int64_t staked = 0;
    std::int64_t returned = 0;
    std::array<int, 4> byWinType{};
    for (int i = 0; i < kSpins; ++i) {
        const SlotsSpin spin = SlotsSpin::evaluate(SlotsReelStrips::grid(stops.next()), 9);
        // Stakes and wins are both counted in bets per line: nine lines cost 9, and the multiple
        // is the sum over those lines.
        staked += 9;
        returned += spin.multiple();
        ++byWinType[spin.winType()];
    }
    const double rtp = static_cast<double>(returned) / static_cast<double>(staked);
    EXPECT_GT(rtp, 0.90);
    EXPECT_LT(rtp, 0.98);
    // This band, 0.9316 to 0.9716, is the tighter check; it ties the simulation to the exact
    // figure found for a single line.
    EXPECT_NEAR(rtp, 0.9516, 0.02);
    EXPECT_GT(byWinType[1], 0);
    EXPECT_GT(byWinType[2], 0);
    EXPECT_GT(byWinType[3], 0);
    std::cout << "return to player over " << kSpins << " spins of 9 lines: " << rtp * 100 << " %\n";
}

TEST(SlotsReelStrips, TheSecureSourceStopsEveryReelInsideItsStripAndReachesEveryPlace) {
    server::SecureReelStopSource source;
    std::array<std::set<std::uint32_t>, 5> seen;
    // With at most 38 places on a reel, an even source misses a given place in 2000 draws with a
    // chance of (37/38)^2000, far below one in a billion billion, so a gap points to the source
    // and not to luck.
    for (int i = 0; i < 2000; ++i) {
        const SlotsReelStrips::Stops stops = source.next();
        for (int reel = 0; reel < 5; ++reel) {
            ASSERT_LT(stops[reel], SlotsReelStrips::length(reel));
            seen[reel].insert(stops[reel]);
        }
    }
    for (int reel = 0; reel < 5; ++reel)
        EXPECT_EQ(seen[reel].size(), SlotsReelStrips::length(reel)) << reel;
}

TEST(SlotsBetTable, BetsComeFromTheLevelsOptionsAndTheJackpotNeedsTheLargestOnNineLines) {
    // Level 1 takes 10, 60 and 100 but not 50, and lines must be 1 to 9. The same bet can be right
    // on one level and wrong on another: 10 is refused on level 2. Eight lines at 100 are valid
    // but are not the maximum bet, and levels 0 and 5 do not exist.
    const struct {
        int level;
        std::uint32_t lines;
        std::uint64_t bet;
        bool valid;
        bool max;
    } cases[] = {
        {1, 1, 10, true, false},  {1, 9, 100, true, true},   {1, 9, 60, true, false},    {1, 8, 100, true, false},
        {1, 9, 50, false, false}, {1, 0, 10, false, false},  {1, 10, 10, false, false},  {2, 9, 1000, true, true},
        {2, 3, 100, true, false}, {2, 3, 10, false, false},  {4, 9, 100000, true, true}, {5, 1, 10, false, false},
        {0, 1, 10, false, false}, {3, 2, 6000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.lines << " x " << c.bet);
        EXPECT_EQ(SlotsBetTable::isValid(c.level, c.lines, c.bet), c.valid);
        EXPECT_EQ(SlotsBetTable::isMaxBet(c.level, c.lines, static_cast<std::int64_t>(c.bet)), c.max);
    }
    // The seed is 1000 times the largest stake: 1000 x 9 x 100 on level 1, and 1000 x 9 x 100,000
    // on level 4.
    EXPECT_EQ(SlotsBetTable::jackpotSeed(1), 900'000);
    EXPECT_EQ(SlotsBetTable::jackpotSeed(4), 900'000'000);
    EXPECT_EQ(SlotsBetTable::jackpotShare(900), 9);
}

} // namespace
