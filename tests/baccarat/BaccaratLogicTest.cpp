/*
 * Checks the rules of baccarat as plain values, with no scene, clock or resources: hand points,
 * room limits, burn counts, payout flights and whether a chip may be placed. The tests share no
 * state and call static functions of BaccaratLogic, so they can run in any order. Most of them
 * walk a table of inputs and expected answers, and the limits where a rule tips over are tried
 * from both sides.
 */
#include "games/baccarat/BaccaratLogic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
constexpr unsigned char K = 13, A = 14;

// The points a hand shows after each card as it turns.
std::vector<int> pointsAsDealt(const std::vector<unsigned char>& cards) {
    std::vector<int> shown;
    for (std::size_t n = 1; n <= cards.size(); ++n)
        shown.push_back(BaccaratLogic::getCardsPoint({cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(n)}));
    return shown;
}

TEST(BaccaratLogic, HandPointsAsTheCardsTurn) {
    // Tens and court cards count 0 and the ace 1. The fourth row runs 7, then 15 shown as 5, then
    // 24 shown as 4.
    const struct {
        std::vector<unsigned char> cards;
        std::vector<int> shown;
        const char* hand;
    } cases[] = {
        {{D | 9, S | K}, {9, 9}, "9-K"},
        {{H | A, C | 8}, {1, 9}, "A-8"},
        {{D | 5, C | 5, H | 10}, {5, 0, 0}, "5-5-10"},
        {{S | 7, D | 8, C | 9}, {7, 5, 4}, "7-8-9 counts 24"},
        {{S | 11, D | 12, C | 4}, {0, 0, 4}, "J-Q-4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pointsAsDealt(c.cards), c.shown) << c.hand;
}

TEST(BaccaratLogic, RoomLevelsGiveTheLimitsAndTheFiveChips) {
    const auto& table = BaccaratLogic::roomLevelTable();
    ASSERT_EQ(table.size(), 5u);
    const BaccaratLogic::RoomLevel& top = BaccaratLogic::roomLevel(5);
    EXPECT_EQ(top.maxBet, 10'000'000'000) << "above 32 bits";
    EXPECT_EQ(top.chips.back(), 10'000'000'000);
    EXPECT_EQ(BaccaratLogic::roomLevel(2).chips, (std::array<std::int64_t, 5>{5000, 10000, 50000, 100000, 500000}));
    // The lowest chip is the minimum bet and the highest the maximum, a hundred times as much:
    // level 2 runs from 5000 to 500000. A change to one column of the table must keep the others
    // in step.
    for (int level = 1; level <= 5; ++level) {
        const auto& row = BaccaratLogic::roomLevel(level);
        EXPECT_EQ(row.chips.front(), row.minBet) << level;
        EXPECT_EQ(row.chips.back(), row.maxBet) << level;
        EXPECT_EQ(row.maxBet, row.minBet * 100) << level;
    }
    EXPECT_EQ(BaccaratLogic::roomLevel(0).maxBet, 10'000) << "an unknown level plays as level 1";
    EXPECT_EQ(BaccaratLogic::roomLevel(9).maxBet, 10'000);
}

TEST(BaccaratLogic, BurnCountsOfAFirstCard) {
    EXPECT_EQ(BaccaratLogic::burnCount(S | K), 10);
    EXPECT_EQ(BaccaratLogic::burnCount(D | 10), 10);
    // The ace is stored as rank 14 but burns one card, so the rank cannot be used as it stands.
    EXPECT_EQ(BaccaratLogic::burnCount(H | A), 1);
    EXPECT_EQ(BaccaratLogic::burnCount(C | 6), 6);
}

TEST(BaccaratLogic, PayoutFlightsByResultAndArea) {
    using L = BaccaratLogic;
    // A tie still sends one flight for a bet on either side, as those bets are not lost; otherwise
    // a losing area gets none.
    const struct {
        int win;
        int bet;
        int flights;
    } cases[] = {
        {L::kTie, L::kTie, 8},       {L::kTie, L::kPlayer, 1},    {L::kTie, L::kBanker, 1},
        {L::kBanker, L::kBanker, 2}, {L::kBanker, L::kPlayer, 0}, {L::kBanker, L::kTie, 0},
        {L::kPlayer, L::kPlayer, 2}, {L::kPlayer, L::kBanker, 0}, {L::kPlayer, L::kTie, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::payoutFlights(c.win, c.bet), c.flights) << "win " << c.win << " bet " << c.bet;
}

TEST(BaccaratLogic, AChipFitsUnderTheMaximumAndInThePurse) {
    // The arguments are the chip, the maximum, the amount already staked and the purse. 5000 +
    // 5000 just reaches 10000 and passes; one more staked makes 10001 and fails.
    EXPECT_TRUE(BaccaratLogic::chipAllowed(5000, 10000, 5000, 5000)) << "exactly to the limit and the purse";
    EXPECT_FALSE(BaccaratLogic::chipAllowed(5000, 10000, 5001, 100000)) << "over the maximum";
    EXPECT_FALSE(BaccaratLogic::chipAllowed(1000, 10000, 0, 999)) << "more than the chips";
    EXPECT_EQ(BaccaratLogic::opposite(BaccaratLogic::kPlayer), BaccaratLogic::kBanker);
    EXPECT_EQ(BaccaratLogic::opposite(BaccaratLogic::kBanker), BaccaratLogic::kPlayer);
    // A tie has no other side, so the answer is kNoArea.
    EXPECT_EQ(BaccaratLogic::opposite(BaccaratLogic::kTie), BaccaratLogic::kNoArea);
}

} // namespace
