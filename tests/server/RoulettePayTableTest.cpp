/*
 * Checks the roulette pay table and the bookkeeping of one round directly, with no server. A bet
 * is a bit mask over the 38 results, with result r at bit r - 1; the pay table tells which kind of
 * bet a mask forms and what it returns for a result. A round keeps stakes by player and mask. Its
 * check methods only judge a request, and the matching place, move or takeBack then carries it
 * out, so callers check first.
 */
#include "server/games/roulette/RoulettePayTable.h"
#include "server/games/roulette/RouletteRound.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>

namespace {

using server::RoulettePayTable;
using server::RouletteRound;
using Bet = RoulettePayTable::Bet;

// Result numbers: 1 is 0, 2 is 00, table number n is n + 2.
constexpr int kZero = 1;
constexpr int kDoubleZero = 2;
// So 17 on the table is result 19.
constexpr int table(int n) { return n + 2; }

// Number n lands on bit n + 1: 17 sets bit 18 and 20 sets bit 21, together 0x240000. 0 and 00
// cannot be named here and are written as 0x1 and 0x2. The masks need 38 bits, hence the 64-bit
// one being shifted.
std::int64_t numbers(std::initializer_list<int> tableNumbers) {
    std::int64_t mask = 0;
    for (int n : tableNumbers)
        mask |= std::int64_t{1} << (table(n) - 1);
    return mask;
}

// Every kind of bet the client's table forms, with a number it covers and one it does not.
TEST(RoulettePayTable, EveryKindOfBetPaysItsOddsAndTheStakeBack) {
    // Paid is for a stake of 100 and includes the stake: 36 divided by the count of numbers
    // covered, times 100. A split gives 36 / 2 = 18, so 1800; five numbers would give 7.2 and pay
    // 7, so 700. Most misses lie right beside the bet, to catch a mask that is off by one.
    const struct {
        const char* bet;
        std::int64_t mask;
        Bet kind;
        int hit;
        int miss;
        std::int64_t paid;
    } cases[] = {
        {"straight 17", numbers({17}), Bet::Straight, table(17), table(20), 3600},
        {"straight 0", 0x1, Bet::Straight, kZero, kDoubleZero, 3600},
        {"straight 00", 0x2, Bet::Straight, kDoubleZero, kZero, 3600},
        {"split 17/20", 0x240000, Bet::Split, table(20), table(18), 1800},
        {"split 1/2", numbers({1, 2}), Bet::Split, table(1), table(3), 1800},
        {"split 0/00", 0x3, Bet::Split, kDoubleZero, table(1), 1800},
        {"street 4-5-6", numbers({4, 5, 6}), Bet::Street, table(6), table(7), 1200},
        {"corner 1-2-4-5", numbers({1, 2, 4, 5}), Bet::Corner, table(5), table(3), 900},
        {"corner 32-33-35-36", numbers({32, 33, 35, 36}), Bet::Corner, table(36), table(34), 900},
        {"five numbers", 0x1F, Bet::FiveNumbers, kZero, table(4), 700},
        {"six line 31-36", numbers({31, 32, 33, 34, 35, 36}), Bet::SixLine, table(34), table(30), 600},
        {"1st dozen", 0x3FFC, Bet::Dozen, table(12), table(13), 300},
        {"3rd column", 0x2492492490, Bet::Column, table(36), table(35), 300},
        {"red", 0x2A955AA554, Bet::EvenMoney, table(1), kZero, 200},
        {"black", 0x156AA55AA8, Bet::EvenMoney, table(2), kDoubleZero, 200},
        {"even", 0x2AAAAAAAA8, Bet::EvenMoney, table(36), table(35), 200},
        {"odd", 0x1555555554, Bet::EvenMoney, table(35), kZero, 200},
        {"1 to 18", 0xFFFFC, Bet::EvenMoney, table(18), table(19), 200},
        {"19 to 36", 0x3FFFF00000, Bet::EvenMoney, table(19), table(18), 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoulettePayTable::kindOf(c.mask), c.kind) << c.bet;
        EXPECT_EQ(RoulettePayTable::payout(c.mask, 100, c.hit), c.paid) << c.bet;
        EXPECT_EQ(RoulettePayTable::payout(c.mask, 100, c.miss), 0) << c.bet;
    }
}

TEST(RoulettePayTable, MasksThatNoPlaceOnTheTableFormsAreNotBets) {
    // The rows are 1-2-3, 4-5-6 and so on, so 3 and 4 follow each other in value but do not touch.
    // The last rows cover stray bits: a seat number has to be stripped from a combination before
    // its mask is judged.
    const struct {
        const char* what;
        std::int64_t mask;
    } cases[] = {
        {"nothing", 0},
        {"3 and 4 across the end of a row", numbers({3, 4})},
        {"1 and 5 diagonally", numbers({1, 5})},
        {"0 with 1", 0x1 | numbers({1})},
        {"a broken row", numbers({2, 3, 4})},
        {"a corner across rows' ends", numbers({3, 4, 6, 7})},
        {"two rows apart", numbers({1, 2, 3, 7, 8, 9})},
        {"every number", 0x3FFFFFFFFF},
        {"a seat in the high bits", (std::int64_t{3} << 40) | numbers({17})},
        {"a bit past the wheel", std::int64_t{1} << 38},
        {"a negative mask", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoulettePayTable::kindOf(c.mask), Bet::None) << c.what;
    // 3 is covered by the mask, yet nothing is paid, because the mask is no bet.
    EXPECT_EQ(RoulettePayTable::payout(numbers({3, 4}), 100, table(3)), 0);
}

// All masks of up to six numbers, the outside bets besides: exactly the 154 bets of the table,
// and each returns 36 for 38 spins of one chip (the five numbers 35), the house's 2/38.
TEST(RoulettePayTable, TheTableHasItsBetsAndNoOthersAndEachKeepsTheHouseEdge) {
    std::map<Bet, int> kinds;
    // Tries each set of one to six results once, about 3.3 million masks, by adding only bits
    // higher than the last one. It is a std::function so that the lambda can call itself.
    std::function<void(int, int, std::int64_t)> visit = [&](int from, int left, std::int64_t mask) {
        if (mask != 0) {
            const Bet kind = RoulettePayTable::kindOf(mask);
            if (kind != Bet::None)
                ++kinds[kind];
        }
        if (left == 0)
            return;
        for (int bit = from; bit < RoulettePayTable::kResults; ++bit)
            visit(bit + 1, left - 1, mask | std::int64_t{1} << bit);
    };
    // Six is enough for the inside bets, as the six line is the largest of them. Dozens, columns
    // and even-money bets cover 12 or 18 numbers and are listed by hand below.
    visit(0, 6, 0);
    const std::int64_t outside[] = {0x3FFC,       0x3FFC000,    0x3FFC000000, 0x924924924,  0x1249249248, 0x2492492490,
                                    0x2A955AA554, 0x156AA55AA8, 0x2AAAAAAAA8, 0x1555555554, 0xFFFFC,      0x3FFFF00000};
    // Unlike the search above, this does not skip Bet::None, so an outside mask that was not
    // recognised would add a key and fail the comparison.
    for (std::int64_t mask : outside)
        ++kinds[RoulettePayTable::kindOf(mask)];
    // The 58 splits are 24 within rows, 33 between neighbouring rows and 0/00. The inside bets
    // come to 142 and the outside ones to 12.
    const std::map<Bet, int> expected = {
        {Bet::Straight, 38}, {Bet::Split, 58}, {Bet::Street, 12}, {Bet::Corner, 22},   {Bet::FiveNumbers, 1},
        {Bet::SixLine, 11},  {Bet::Dozen, 3},  {Bet::Column, 3},  {Bet::EvenMoney, 6},
    };
    EXPECT_EQ(kinds, expected);

    // Bets one chip on every result in turn and adds up what comes back: a split wins twice at 18,
    // a dozen twelve times at 3, both giving 36.
    auto returnOf = [](std::int64_t mask) {
        std::int64_t back = 0;
        for (int number = 1; number <= RoulettePayTable::kResults; ++number)
            back += RoulettePayTable::payout(mask, 1, number);
        return back;
    };
    for (std::int64_t mask : outside)
        EXPECT_EQ(returnOf(mask), 36) << std::hex << mask;
    for (std::int64_t mask :
         {numbers({17}), std::int64_t{3}, numbers({4, 5, 6}), numbers({1, 2, 4, 5}), numbers({1, 2, 3, 4, 5, 6})})
        EXPECT_EQ(returnOf(mask), 36) << std::hex << mask;
    EXPECT_EQ(returnOf(0x1F), 35) << "the five-number bet gives the house one chip more";
}

// Level 1: chips 1 to 100, at most 100 on the table per player.
class RouletteRoundTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kAlice = 11, kBob = 12;
    RouletteRound round{1, 100};
};

TEST_F(RouletteRoundTest, BetsAreCheckedAgainstTheTableTheLimitAndTheBalance) {
    using R = RouletteRound::Refusal;
    const std::int64_t red = 0x2A955AA554;
    EXPECT_EQ(round.checkPlace(kAlice, red, 50, 1000), R::None);
    round.place(kAlice, 0, red, 50);
    round.place(kAlice, 0, numbers({17}), 45);
    // Alice has 50 and 45 down, so 5 more makes 100, and the limit is inclusive. The first check
    // cannot have booked its 50, or this one would be over.
    EXPECT_EQ(round.checkPlace(kAlice, red, 5, 1000), R::None) << "95 and 5 reach the limit exactly";
    EXPECT_EQ(round.checkPlace(kAlice, red, 6, 1000), R::OverLimit);
    EXPECT_EQ(round.checkPlace(kAlice, red, 5, 4), R::OverBalance);
    EXPECT_EQ(round.checkPlace(kBob, red, 100, 1000), R::None) << "the limit is each player's own";
    EXPECT_EQ(round.checkPlace(kBob, red, 101, 1000), R::OverLimit);
    EXPECT_EQ(round.checkPlace(kBob, numbers({3, 4}), 5, 1000), R::NotABet);
    EXPECT_EQ(round.checkPlace(kBob, red, 0, 1000), R::BadAmount);
    EXPECT_EQ(round.checkPlace(kBob, red, -5, 1000), R::BadAmount);
    // With a balance just as large, only the limit can refuse this amount.
    EXPECT_EQ(round.checkPlace(kBob, red, INT64_MAX, INT64_MAX), R::OverLimit);

    round.place(kAlice, 0, red, 5);
    // The red stake is 50 + 5 = 55, and with 45 on 17 the total is 100.
    EXPECT_EQ(round.stakeOn(kAlice, red), 55) << "a second chip on a place adds to it";
    EXPECT_EQ(round.total(kAlice), 100);
}

TEST_F(RouletteRoundTest, MovesAndTakeBacksReachOnlyThePlayersOwnChips) {
    using R = RouletteRound::Refusal;
    const std::int64_t split = 0x240000, seventeen = numbers({17}), twenty = numbers({20});
    round.place(kAlice, 0, seventeen, 10);
    round.place(kAlice, 0, twenty, 5);
    round.place(kBob, 3, split, 20);

    // Bob does have a chip, but on the split; a stake is looked up by player and mask together.
    EXPECT_EQ(round.checkMove(kBob, seventeen, split), R::NoSuchBet) << "Alice's chip";
    EXPECT_EQ(round.checkTakeBack(kBob, seventeen), R::NoSuchBet) << "Alice's chip";
    EXPECT_EQ(round.checkMove(kAlice, seventeen, numbers({3, 4})), R::NotABet);
    EXPECT_EQ(round.checkMove(kAlice, 0x1, split), R::NoSuchBet);

    ASSERT_EQ(round.checkMove(kAlice, seventeen, twenty), R::None);
    round.move(kAlice, seventeen, twenty);
    EXPECT_EQ(round.stakeOn(kAlice, seventeen), 0);
    // Her 10 joins the 5 already there, so the place holds 15 and her total does not change.
    EXPECT_EQ(round.stakeOn(kAlice, twenty), 15) << "moved onto a chip of her own";
    EXPECT_EQ(round.total(kAlice), 15);

    ASSERT_EQ(round.checkTakeBack(kAlice, twenty), R::None);
    round.takeBack(kAlice, twenty);
    EXPECT_EQ(round.total(kAlice), 0);
    // The entry is gone altogether, not left behind with a stake of zero.
    EXPECT_EQ(round.stakesOf(kAlice).size(), 0u);
    EXPECT_EQ(round.stakeOn(kBob, split), 20) << "Bob's chip is where it was";
}

TEST_F(RouletteRoundTest, TheSpinPaysEveryBetThatCoversTheNumber) {
    round.place(kAlice, 0, numbers({17}), 10);
    round.place(kAlice, 0, 0x2A955AA554, 20);
    round.place(kAlice, 0, 0x156AA55AA8, 20);
    round.place(kBob, 3, 0x240000, 5);
    round.place(kBob, 3, 0x3, 5);
    // Three of the five bets cover 17, and the wins come in the order the bets were placed: 10 x
    // 36 = 360, 20 x 2 = 40 and 5 x 18 = 90. Each carries its stake, with the player and seat.
    const auto wins = round.winners(table(17));
    ASSERT_EQ(wins.size(), 3u);
    EXPECT_EQ(wins[0].stake.uid, kAlice);
    EXPECT_EQ(wins[0].stake.mask, numbers({17}));
    EXPECT_EQ(wins[0].paid, 360);
    EXPECT_EQ(wins[1].stake.mask, 0x156AA55AA8) << "17 is black";
    EXPECT_EQ(wins[1].paid, 40);
    EXPECT_EQ(wins[2].stake.uid, kBob);
    EXPECT_EQ(wins[2].stake.seat, 3);
    EXPECT_EQ(wins[2].paid, 90) << "the split 17/20";
    // 18 is red and outside Bob's split, so only Alice's red bet wins.
    EXPECT_TRUE(round.winners(table(18)).size() == 1 && round.winners(table(18))[0].stake.uid == kAlice);
    // 00 is neither red nor black; only the split 0/00 covers it, again 5 x 18 = 90.
    const auto zeros = round.winners(kDoubleZero);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_EQ(zeros[0].stake.seat, 3);
    EXPECT_EQ(zeros[0].paid, 90);
    EXPECT_TRUE(RouletteRound(1, 100).winners(table(5)).empty()) << "a round where nobody bets";
}

} // namespace
