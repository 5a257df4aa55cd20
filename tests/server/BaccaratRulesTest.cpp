/*
 * Checks the baccarat rules as plain functions, with no server running. Card lists written by hand
 * go through a draw callback into a coup, whose hands and winner are compared with a drawing chart
 * and with worked cases. The pay table is then checked on winners given directly, and the shoe on
 * its contents, burn and cut card. The last test joins all three parts: shuffled shoes feed coups,
 * the winners feed the pay table, and the totals are compared with the known odds.
 */
#include "server/games/baccarat/BaccaratCoup.h"
#include "server/games/baccarat/BaccaratPayTable.h"
#include "server/games/baccarat/BaccaratShoe.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using server::BaccaratCoup;
using server::BaccaratPayTable;
using server::BaccaratShoe;
using Area = BaccaratCoup::Area;
using Cards = BaccaratCoup::Cards;

// A card of the given value (0..9) in diamonds: 0 is a ten, 1 an ace.
unsigned char cardOfValue(int value) {
    if (value == 0)
        return 0x1A;
    if (value == 1)
        return 0x1E;
    // The high digit is the suit and the low digit the rank, so 7 gives 0x17. Values 0 and 1 need
    // the branches above, because their codes end in A and E and not in the value itself.
    return static_cast<unsigned char>(0x10 | value);
}

// Two cards that make `points`.
Cards twoCardsOf(int points) { return {cardOfValue(points), cardOfValue(0)}; }

// Feeds `order` to the coup one card per draw. Once the list is used up, further draws give a ten,
// worth 0, so a four-card case never reads past its end.
BaccaratCoup dealFrom(const Cards& order) {
    std::size_t next = 0;
    return BaccaratCoup::deal([&] { return next < order.size() ? order[next++] : cardOfValue(0); });
}

TEST(BaccaratCoup, CardValuesAndPoints) {
    EXPECT_EQ(BaccaratCoup::value(0x2E), 1) << "ace";
    EXPECT_EQ(BaccaratCoup::value(0x39), 9);
    // The low digits A to D are ten, jack, queen and king, here one from each suit, so the suit
    // must have no effect on the value.
    for (unsigned char picture : {0x1A, 0x2B, 0x3C, 0x4D})
        EXPECT_EQ(BaccaratCoup::value(picture), 0) << int(picture);
    EXPECT_EQ(BaccaratCoup::points({0x19, 0x2D}), 9) << "9-K";
    EXPECT_EQ(BaccaratCoup::points({0x1E, 0x28}), 9) << "A-8";
    EXPECT_EQ(BaccaratCoup::points({0x15, 0x25, 0x3A}), 0) << "5-5-10";
    EXPECT_EQ(BaccaratCoup::points({0x17, 0x28, 0x39}), 4) << "24 counts 4";
}

// The third-card chart as a dealer learns it: one row per banker total 0..7, one column per value
// of the player's third card 0..9, then the column for a player who stood. D draws, S stands.
const std::map<int, std::string> kBankerChart = {
    {0, "DDDDDDDDDD D"}, {1, "DDDDDDDDDD D"}, {2, "DDDDDDDDDD D"}, {3, "DDDDDDDDSD D"},
    {4, "SSDDDDDDSS D"}, {5, "SSSSDDDDSS D"}, {6, "SSSSSSDDSS S"}, {7, "SSSSSSSSSS S"},
};

// Runs all 1000 combinations of two opening totals and a third-card value. The expected draws come
// from the chart above and not from the code under test, so a wrong cell shows up with its exact
// position.
TEST(BaccaratCoup, EveryTwoCardTotalAndThirdCardFollowsTheDrawingRules) {
    for (int player = 0; player <= 9; ++player) {
        for (int banker = 0; banker <= 9; ++banker) {
            for (int third = 0; third <= 9; ++third) {
                // Opening cards alternate between player and banker. The fifth card goes to
                // whoever draws first, and the sixth, a five, is reached only when both draw.
                Cards order = {twoCardsOf(player)[0], twoCardsOf(banker)[0], twoCardsOf(player)[1],
                               twoCardsOf(banker)[1], cardOfValue(third),    cardOfValue(5)};
                const BaccaratCoup coup = dealFrom(order);
                const std::string at = "player " + std::to_string(player) + " banker " + std::to_string(banker) +
                                       " third " + std::to_string(third);
                const bool natural = player >= 8 || banker >= 8;
                const bool playerDraws = !natural && player <= 5;
                bool bankerDraws = false;
                // Banker totals 8 and 9 are naturals, so `at` is asked only for rows 0 to 7 and
                // does not throw.
                if (!natural && banker <= 7) {
                    const std::string& row = kBankerChart.at(banker);
                    // Columns 0 to 9 are the player's third card, column 10 is the space, and
                    // column 11 is for a player who stood. For banker 6, a third card of 6 reads
                    // D, while a standing player reads S.
                    bankerDraws = (playerDraws ? row[third] : row[11]) == 'D';
                }
                // The sizes are asserted, not just expected, because the checks below index the
                // third card and would read past the end of a shorter hand.
                ASSERT_EQ(coup.player().size(), playerDraws ? 3u : 2u) << at;
                ASSERT_EQ(coup.banker().size(), bankerDraws ? 3u : 2u) << at;
                EXPECT_EQ(coup.player()[0], order[0]) << "dealt player, banker, player, banker: " << at;
                EXPECT_EQ(coup.banker()[1], order[3]) << at;
                if (playerDraws) {
                    EXPECT_EQ(coup.player()[2], order[4]) << at;
                }
                if (bankerDraws) {
                    // With player 5, banker 5 and a third card of 4, the player takes order[4] and
                    // the banker order[5]. With player 6 and banker 5 the player stands, so the
                    // banker takes order[4].
                    EXPECT_EQ(coup.banker()[2], order[playerDraws ? 5 : 4]) << "the next card: " << at;
                }
            }
        }
    }
}

TEST(BaccaratCoup, TheHandNearerToNineWins) {
    const struct {
        Cards order;
        Area winner;
        const char* coup;
    } cases[] = {
        {{0x19, 0x18, 0x2A, 0x2A}, Area::Player, "natural 9 against natural 8"},
        {{0x17, 0x17, 0x2A, 0x2A}, Area::Tie, "7 against 7, both stand"},
        {{0x16, 0x18, 0x2A, 0x2A}, Area::Banker, "a natural 8 beats a standing 6"},
        {{0x12, 0x13, 0x2A, 0x2A, 0x35, 0x33}, Area::Player, "player 7 after a draw, banker 3 draws a three: 6"},
        {{0x12, 0x13, 0x2A, 0x2A, 0x35, 0x34}, Area::Tie, "banker 3 draws a four: 7 all"},
        {{0x12, 0x13, 0x2A, 0x2A, 0x35, 0x35}, Area::Banker, "banker 3 draws a five: 8"},
    };
    // In the fourth case the player's 2 and ten make 2 and a five lifts it to 7. The banker's 3
    // draws against that five and a three makes 6, so the player wins.
    for (const auto& c : cases)
        EXPECT_EQ(dealFrom(c.order).winner(), c.winner) << c.coup;
}

// The returned amount includes the stake, so even money on 100 is 200 and a lost bet is 0.
// Commission rounds down: 195 % of 110 is 214.5 and gives 214. The stakes of ten billion need
// 64-bit arithmetic.
TEST(BaccaratPayTable, PlayerEvenBankerLessFivePercentTieEightAndTiesReturnTheOtherBets) {
    const struct {
        Area bet;
        std::int64_t stake;
        Area winner;
        std::int64_t returned;
    } cases[] = {
        {Area::Player, 100, Area::Player, 200},
        {Area::Player, 100, Area::Banker, 0},
        {Area::Player, 100, Area::Tie, 100},
        {Area::Banker, 100, Area::Banker, 195},
        {Area::Banker, 110, Area::Banker, 214},
        {Area::Banker, 19, Area::Banker, 37},
        {Area::Banker, 100, Area::Player, 0},
        {Area::Banker, 100, Area::Tie, 100},
        {Area::Tie, 100, Area::Tie, 900},
        {Area::Tie, 100, Area::Player, 0},
        {Area::Tie, 100, Area::Banker, 0},
        {Area::Banker, 10'000'000'000, Area::Banker, 19'500'000'000},
        {Area::Tie, 10'000'000'000, Area::Tie, 90'000'000'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaccaratPayTable::returned(c.bet, c.stake, c.winner), c.returned)
            << "bet " << int(c.bet) << " of " << c.stake << ", winner " << int(c.winner);
    }
}

TEST(BaccaratShoe, SixDecksInAnyOrderAndTheBurnOfTheFirstCard) {
    std::mt19937 generator(7);
    // Gives a number from 0 to bound - 1. The bound must be at least 1, because 0 - 1 wraps round
    // to the largest unsigned value.
    const BaccaratShoe::Uniform uniform = [&](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
    };
    const BaccaratShoe::Cards first = BaccaratShoe::shuffled(uniform);
    const BaccaratShoe::Cards second = BaccaratShoe::shuffled(uniform);
    std::map<unsigned char, int> copies;
    for (unsigned char card : first)
        ++copies[card];
    EXPECT_EQ(first.size(), 312u);
    EXPECT_EQ(copies.size(), 52u);
    for (const auto& [card, count] : copies)
        EXPECT_EQ(count, 6) << int(card);
    EXPECT_NE(first, second);
    EXPECT_NE(first, BaccaratShoe::ordered());

    // Stacking must bring existing cards to the top and not add new ones: with two aces of one
    // suit asked for, the shoe still holds six of them and 312 cards in all.
    const BaccaratShoe::Cards stacked = BaccaratShoe::stacked({0x4D, 0x1E, 0x1E});
    EXPECT_EQ(BaccaratShoe::Cards(stacked.begin(), stacked.begin() + 3), (BaccaratShoe::Cards{0x4D, 0x1E, 0x1E}));
    EXPECT_EQ(std::count(stacked.begin(), stacked.end(), 0x1E), 6) << "a stacked card is one of its six copies";
    EXPECT_EQ(stacked.size(), 312u);

    // The burn goes by the card's rank, not its baccarat value: a king burns ten cards although it
    // counts 0 in a hand.
    EXPECT_EQ(BaccaratShoe::burnCount(0x4D), 10u) << "king";
    EXPECT_EQ(BaccaratShoe::burnCount(0x2A), 10u) << "ten";
    EXPECT_EQ(BaccaratShoe::burnCount(0x1E), 1u) << "ace";
    EXPECT_EQ(BaccaratShoe::burnCount(0x37), 7u);
}

TEST(BaccaratShoe, TheCutCardEndsTheShoeBeforeItRunsOut) {
    // The cut card lies two cards from the end. After 309 draws three cards are left and it is not
    // reached; the 310th draw leaves two and reaches it. It only signals the end, since the last
    // two cards can still be drawn.
    BaccaratShoe shoe(BaccaratShoe::ordered(), 2);
    for (int i = 0; i < 309; ++i)
        shoe.draw();
    EXPECT_EQ(shoe.left(), 3u);
    EXPECT_FALSE(shoe.cutCardReached());
    EXPECT_EQ(shoe.draw(), 0x4C);
    EXPECT_TRUE(shoe.cutCardReached());
    shoe.draw();
    shoe.draw();
    EXPECT_EQ(shoe.draw(), 0) << "an empty shoe gives no card";

    std::mt19937 generator(11);
    for (int n = 0; n < 20; ++n) {
        BaccaratShoe shuffled = BaccaratShoe::shuffledShoe(
            [&](std::uint32_t bound) { return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator); });
        std::size_t drawn = 0;
        while (!shuffled.cutCardReached()) {
            shuffled.draw();
            ++drawn;
        }
        // What is left when the cut card shows is its distance from the end, which must stay
        // within both limits, ends included.
        EXPECT_GE(312 - drawn, BaccaratShoe::kCutFromEndMin);
        EXPECT_LE(312 - drawn, BaccaratShoe::kCutFromEndMax);
    }
}

// Coups dealt from shuffled shoes as the table deals them: the frequencies and the returns of the
// three bets come out at the game's known figures (banker 45.86 %, player 44.62 %, tie 9.52 %;
// the house keeps 1.06 % of banker bets, 1.24 % of player bets and 14.4 % of tie bets).
TEST(BaccaratRules, SimulatedShoesGiveTheKnownOddsOfTheGame) {
    // A fixed seed makes a run repeatable with one standard library. Another library may turn the
    // same seed into different numbers, so the checks below rely on tolerances and not on exact
    // counts.
    std::mt19937 generator(2026);
    const BaccaratShoe::Uniform uniform = [&](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
    };
    constexpr int kCoups = 200'000;
    std::map<Area, int> wins;
    std::map<Area, std::int64_t> returned;
    BaccaratShoe shoe = BaccaratShoe::shuffledShoe(uniform);
    for (int n = 0; n < kCoups; ++n) {
        // The cut card is looked at between coups, so a coup that has begun is finished with the
        // cards behind it.
        if (shoe.cutCardReached()) {
            shoe = BaccaratShoe::shuffledShoe(uniform);
            const unsigned char first = shoe.draw();
            // The first card is gone as well as its burn, so a king takes eleven cards off the
            // top.
            for (std::size_t burn = 0; burn < BaccaratShoe::burnCount(first); ++burn)
                shoe.draw();
        }
        const Area winner = BaccaratCoup::deal([&] { return shoe.draw(); }).winner();
        ++wins[winner];
        // The same coup settles all three bets at a stake of 100, so the edges come from one set
        // of winners.
        for (Area bet : {Area::Player, Area::Banker, Area::Tie})
            returned[bet] += BaccaratPayTable::returned(bet, 100, winner);
    }
    auto share = [&](Area area) { return static_cast<double>(wins[area]) / kCoups; };
    // The stakes on one area add up to 20,000,000; the edge is the part of them that was not
    // returned.
    auto edge = [&](Area bet) { return 1.0 - static_cast<double>(returned[bet]) / (100.0 * kCoups); };
    // Over 200,000 coups the standard error of a share is about 0.0011, so 0.006 leaves more than
    // five of them. The tie's edge gets a wider margin because one tie returns 900 for 100, which
    // multiplies the error of its share by nine.
    EXPECT_NEAR(share(Area::Banker), 0.4586, 0.006);
    EXPECT_NEAR(share(Area::Player), 0.4462, 0.006);
    EXPECT_NEAR(share(Area::Tie), 0.0952, 0.004);
    EXPECT_NEAR(edge(Area::Banker), 0.0106, 0.008);
    EXPECT_NEAR(edge(Area::Player), 0.0124, 0.008);
    EXPECT_NEAR(edge(Area::Tie), 0.1436, 0.04);
}

} // namespace
