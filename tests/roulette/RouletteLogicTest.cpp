/*
 * Checks the rules of the roulette table as plain arithmetic: bet masks, number texts and colours,
 * the combination sent to the server, odds, short money texts, chip slots and seat colours. The
 * functions are static and work on their arguments, so the tests need no scene, resources or
 * fixture and may run in any order. Expected masks are rebuilt from the definition of each bet,
 * while the other tests walk through tables of cases.
 */
#include "games/roulette/RouletteLogic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using L = RouletteLogic;

// Takes printed numbers 1 to 36; adding 2 skips the result numbers of 0 and 00.
std::int64_t maskOf(const std::vector<int>& tableNumbers) {
    std::int64_t mask = 0;
    for (int n : tableNumbers)
        mask |= L::maskOfNumber(n + 2);
    return mask;
}

// The filter is a plain function pointer, so lambdas passed here must not capture.
std::vector<int> numbersWhere(bool (*keep)(int)) {
    std::vector<int> numbers;
    for (int n = 1; n <= 36; ++n)
        if (keep(n))
            numbers.push_back(n);
    return numbers;
}

TEST(RouletteLogic, TheOutsideMasksCoverExactlyTheirNumbers) {
    // Written out because red follows no single parity: 9 is red, 11 is black, 12 is red.
    const std::set<int> reds = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    std::vector<int> red(reds.begin(), reds.end()), black;
    for (int n = 1; n <= 36; ++n)
        if (!reds.count(n))
            black.push_back(n);
    EXPECT_EQ(L::kRed, maskOf(red));
    EXPECT_EQ(L::kBlack, maskOf(black));
    EXPECT_EQ(L::kEven, maskOf(numbersWhere([](int n) { return n % 2 == 0; })));
    EXPECT_EQ(L::kOdd, maskOf(numbersWhere([](int n) { return n % 2 == 1; })));
    EXPECT_EQ(L::kLow, maskOf(numbersWhere([](int n) { return n <= 18; })));
    EXPECT_EQ(L::kHigh, maskOf(numbersWhere([](int n) { return n >= 19; })));
    for (int i = 0; i < 3; ++i) {
        std::vector<int> dozen, column;
        for (int n = 1; n <= 36; ++n) {
            // Dozens are runs of twelve and columns repeat with every third number: 5 is in dozen
            // 0, since 4 / 12 is 0, and in column 1, since 4 % 3 is 1.
            if ((n - 1) / 12 == i)
                dozen.push_back(n);
            if ((n - 1) % 3 == i)
                column.push_back(n);
        }
        EXPECT_EQ(L::kDozens[i], maskOf(dozen)) << i;
        EXPECT_EQ(L::kColumns[i], maskOf(column)) << i;
    }
}

TEST(RouletteLogic, ResultNumbersShowTheirTableNumberAndColour) {
    const struct {
        int number;
        const char* text;
        L::Colour colour;
    } cases[] = {
        {1, "0", L::Green}, {2, "00", L::Green}, {3, "1", L::Red},     {4, "2", L::Black},
        {38, "36", L::Red}, {21, "19", L::Red},  {22, "20", L::Black},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::numberText(c.number), c.text) << c.number;
        EXPECT_EQ(L::colourOf(c.number), c.colour) << c.number;
    }
}

TEST(RouletteLogic, TheProtocolCombinationCarriesTheSeatAboveTheMask) {
    // The mask needs 38 bits and the seat starts at bit 40: 3 becomes 0x30000000000, with red's
    // 0x2A955AA554 below it.
    EXPECT_EQ(L::combOf(3, L::kRed), 0x0000032A955AA554LL);
    const struct {
        int seat;
        std::int64_t mask;
    } cases[] = {{0, L::kHigh}, {4, 0x240000}, {3, L::kRed}, {5, 1}, {0, 0}};
    // Splitting must give back both parts unchanged, also when the seat or the mask is zero.
    for (const auto& c : cases) {
        const std::int64_t comb = L::combOf(c.seat, c.mask);
        EXPECT_EQ(L::seatOfComb(comb), c.seat) << std::hex << comb;
        EXPECT_EQ(L::maskOfComb(comb), c.mask) << std::hex << comb;
    }
    EXPECT_EQ(L::combOf(2, 0), 0x20000000000LL) << "a take-back of a chip from the board names only the seat";
}

TEST(RouletteLogic, OddsFollowTheBetNotTheSeat) {
    // A single number gives 36, a pair 18, the corner 0xD8 (2, 3, 5 and 6) 9, a dozen or column 3,
    // and an even-chance bet 2. Entries built with combOf show that seat bits leave the odds as
    // they are.
    const struct {
        std::int64_t comb;
        int odds;
    } cases[] = {
        {0x3FFC, 3},
        {L::kColumns[2], 3},
        {0xFFFFC, 2},
        {L::kRed, 2},
        {L::combOf(4, L::kOdd), 2},
        {L::maskOfNumber(20), 36},
        {1, 36},
        {2, 36},
        {3, 18},
        {0x240000, 18},
        {L::combOf(3, 0x240000), 18},
        {0x1C, 0},
        {0xD8, 9},
        {0x1F, 0},
        {0xFC, 0},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::getOddsOfBet(c.comb), c.odds) << std::hex << c.comb;
}

TEST(RouletteLogic, TheBoardShortFormRoundsToTwoDecimalsUnlessWhole) {
    // Whole multiples of a unit have no decimals, others have exactly two. 1999 rounds up to
    // "2.00K" and keeps its zeros because the amount itself is not whole. Negative amounts are
    // printed in full.
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {0, "0"},         {999, "999"},       {1000, "1K"},        {1500, "1.50K"},      {1999, "2.00K"},
        {1000000, "1M"},  {1234567, "1.23M"}, {100000000, "100M"}, {5000000000LL, "5B"}, {1500000000, "1.50B"},
        {-2000, "-2000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::simpStrFromNum(c.n), c.text) << c.n;
}

TEST(RouletteLogic, TheShortFormReadsBackExactlyOnlyWhenWhole) {
    // Reading stops at the point but still applies the unit, so "1.50K" comes back as 1000. A text
    // without leading digits gives 0.
    const struct {
        const char* text;
        std::int64_t n;
    } cases[] = {
        {"5B", 5000000000LL}, {"1K", 1000}, {"100M", 100000000}, {"50", 50}, {"1.50K", 1000}, {"", 0}, {"K", 0},
        {"chips", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::numFromSimpStr(c.text), c.n) << c.text;
    // Board amounts are sent to and from text, so a chip value that needed decimals would lose its
    // fraction here.
    for (int level = 1; level <= L::kLevels; ++level)
        for (std::int64_t value : L::chipValues(level))
            EXPECT_EQ(L::numFromSimpStr(L::simpStrFromNum(value)), value) << "every board value survives its label";
}

TEST(RouletteLogic, TheBoardRulesOutTheDearestChipsFirst) {
    const auto level1 = L::chipValues(1);
    // Slots count from 1 while the array counts from 0, so level1[4] below is slot 5, the dearest
    // chip.
    EXPECT_EQ(L::unaffordableSlots(level1, 30), (std::vector<int>{4, 5}));
    EXPECT_EQ(L::unaffordableSlots(level1, 0), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(L::unaffordableSlots(level1, 100).empty());
    EXPECT_EQ(L::overLimitSlots(level1, 95, level1[4]), (std::vector<int>{3, 4, 5}))
        << "a 5 on top of 95 reaches the limit of 100 without passing it";
    // With 96 already bet, 5 more makes 101 and is out, while 1 more makes 97 and still fits.
    EXPECT_EQ(L::overLimitSlots(level1, 96, level1[4]), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(L::overLimitSlots(level1, 100, level1[4]), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(L::overLimitSlots(level1, 0, level1[4]).empty()) << "a lone top chip fits the limit exactly";
    EXPECT_EQ(L::chipValues(6)[4], 5000000000LL);
    // Levels run from 1 to 6; outside them the values are five zeros, not an error.
    EXPECT_EQ(L::chipValues(0), (std::array<std::int64_t, 5>{}));
    EXPECT_EQ(L::chipValues(7), (std::array<std::int64_t, 5>{}));
}

TEST(RouletteLogic, ChipColoursRunOutToNoColour) {
    std::vector<int> free = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The draw is spread over one less than the number of entries: 0.9999 * 9 is 8.99, which picks
    // index 8, the colour 9. The chosen entry is removed from the list.
    EXPECT_EQ(L::takeChipColour(free, 0.9999), 9) << "the draw never reaches the last entry while others remain";
    EXPECT_EQ(L::takeChipColour(free, 0), 1);
    std::set<int> given = {9, 1};
    // Ends because each call takes one entry out. With 9 and 1 from above, ten different colours
    // show that none is given twice.
    while (!free.empty())
        given.insert(L::takeChipColour(free, 0.5));
    EXPECT_EQ(given.size(), 10u);
    // An empty list gives 0, the value that stands for no colour, whatever the draw.
    EXPECT_EQ(L::takeChipColour(free, 0.5), 0);
    EXPECT_EQ(L::takeChipColour(free, 0), 0);
}

} // namespace
