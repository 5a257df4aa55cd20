/*
 * Checks how TexasHoldemPokerLogic names, totals and compares hands of seven cards, each card one
 * byte. Tables of hands with their expected readings drive most of the tests, and a row's name is
 * printed when it fails. The logic sorts the caller's array in place, so the order of cards is
 * both an input and a result here: some readings depend on it, and some tests call one function
 * only to prepare the order for the next. Hands from constant tables are therefore copied before
 * they are passed on.
 */
#include "games/texasholdem/TexasHoldemPokerLogic.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Logic = TexasHoldemPokerLogic;
using Hand = std::array<unsigned char, 7>;

// The suit fills the high four bits and the point the low four, so OR-ing the two makes a card: S
// | K is 0x40 | 13 = 0x4D. The numeric order of the suits matters too, since the flush check sorts
// spades first and diamonds last.
constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
// The ace is 14, above the king. It counts low only in a one-suit wheel: the table below reads A 2
// 3 4 5 of mixed suits as a high card.
constexpr unsigned char J = 11, Q = 12, K = 13, A = 14;

// Takes the hand by value because GetType reorders the array it is given; the copy leaves the
// constant table as written.
int typeOf(Hand hand) { return Logic::GetType(hand.data(), 7); }

// One hand and the type GetType must give for it. The order of the cards is part of the case and
// must not be tidied up, since two rows hold the same six hearts and differ only in order.
struct TypeCase {
    const char* name;
    Hand cards;
    int type;
};

// The readings the room shows, the table's quirks among them: a correct evaluator would name
// some of these hands differently.
const TypeCase kTypes[] = {
    {"royal flush", {S | A, S | K, S | Q, S | J, S | 10, D | 2, C | 3}, Logic::RoyalFlush},
    {"royal flush from hole cards", {D | 4, S | K, S | Q, S | J, S | 10, H | 9, S | A}, Logic::RoyalFlush},
    {"wheel in one suit", {H | 2, H | 3, H | 4, H | 5, H | A, C | 9, D | J}, Logic::StraightFlush},
    {"straight flush", {C | 9, C | 8, C | 7, C | 6, C | 5, D | 9, S | 9}, Logic::StraightFlush},
    {"wheel of mixed suits is no straight", {H | 2, D | 3, C | 4, S | 5, H | A, C | 9, D | J}, Logic::HighCard},
    {"six hearts, the 2 ahead of the 10", {H | A, H | K, H | Q, H | J, H | 2, H | 10, C | 3}, Logic::Flush},
    {"six hearts, the 10 ahead of the 2", {H | A, H | K, H | Q, H | J, H | 10, H | 2, C | 3}, Logic::RoyalFlush},
    {"straight flush hidden behind a sixth card", {D | K, D | 9, D | 8, D | 7, D | 6, D | 5, S | 2}, Logic::Flush},
    {"four of a kind", {D | 7, C | 7, H | 7, S | 7, D | A, C | K, H | 2}, Logic::FourOfAKind},
    {"three of a kind twice", {D | K, C | K, H | K, D | 9, C | 9, H | 9, S | 2}, Logic::FullHouse},
    {"full house", {D | 5, C | 5, H | 5, D | Q, C | Q, H | 2, S | 3}, Logic::FullHouse},
    {"flush", {D | 2, D | 7, D | 9, D | J, D | K, C | A, S | A}, Logic::Flush},
    {"straight among duplicates", {D | 9, C | 8, H | 8, S | 7, D | 6, C | 5, H | 2}, Logic::Straight},
    {"broadway straight", {D | A, C | K, H | Q, S | J, D | 10, C | 2, H | 2}, Logic::Straight},
    {"three of a kind", {D | 4, C | 4, H | 4, S | K, D | 9, C | 2, H | 7}, Logic::ThreeOfAKind},
    {"three pairs", {D | K, C | K, H | Q, S | Q, D | 7, C | 7, H | 2}, Logic::TwoPair},
    {"two pair", {D | A, C | A, H | 3, S | 3, D | 9, C | 7, H | 5}, Logic::TwoPair},
    {"one pair", {D | 8, C | 8, H | K, S | 2, D | 4, C | 6, H | J}, Logic::Pair},
    {"high card", {D | 2, C | 4, H | 6, S | 8, D | 10, C | Q, H | A}, Logic::HighCard},
    {"small joker", {D | 2, C | 2, H | 2, S | 8, D | 10, C | Q, Poker::SmallJoker}, Logic::NotAHand},
    {"big joker", {S | A, S | K, S | Q, S | J, S | 10, D | 2, Poker::BigJoker}, Logic::NotAHand},
    {"suit 0", {0x0A, S | K, S | Q, S | J, S | 10, D | 2, C | 3}, Logic::NotAHand},
    {"point 1", {S | 1, S | K, S | Q, S | J, S | 10, D | 2, C | 3}, Logic::NotAHand},
    {"point 15 of a plain suit", {S | 15, S | K, S | Q, S | J, S | 10, D | 2, C | 3}, Logic::NotAHand},
};

// With more than five cards of a suit, the first five in array order decide. Hearts A K Q J 2 10
// read as a plain flush because the 2 comes fifth, while A K Q J 10 2 read as a royal flush. In
// the same way diamonds K 9 8 7 6 5 stay a flush, as the king takes one of the five places.
TEST(TexasHoldemPokerLogic, NamesEachHandAsTheTableReadsIt) {
    for (const TypeCase& c : kTypes)
        EXPECT_EQ(typeOf(c.cards), c.type) << c.name;
}

TEST(TexasHoldemPokerLogic, EveryTestFailsOnAJokerOrAnInvalidByte) {
    using Test = int (*)(unsigned char*, int);
    // The predicates and the two total functions share one signature, so a single table can run
    // them; for a total, 0 likewise means that the hand does not qualify.
    const Test tests[] = {Logic::IsPair,
                          Logic::IsTwoPair,
                          Logic::IsThreeOfAKind,
                          Logic::IsFourOfAKind,
                          Logic::IsFullHouse,
                          Logic::IsFlush,
                          Logic::GetStraightTotalPoint,
                          Logic::IsStraight,
                          Logic::GetFlushTotalPoint,
                          Logic::IsStraightFlush,
                          Logic::IsRoyalFlush};
    // 0x7A carries a valid point, 10, but its suit nibble 7 is outside 1 to 4, so the suit has to
    // be checked apart from the point. 0x00 has neither a suit nor a point.
    for (unsigned char bad :
         {Poker::SmallJoker, Poker::BigJoker, static_cast<unsigned char>(0x00), static_cast<unsigned char>(0x7A)}) {
        // Four aces, a royal flush and a full house would all hold but for the bad byte.
        for (std::size_t t = 0; t < std::size(tests); ++t) {
            // Built anew for each function, because the functions may reorder the array and the
            // next one must not start from that order.
            Hand hand = {S | A, S | K, S | Q, S | J, S | 10, H | A, bad};
            EXPECT_EQ(tests[t](hand.data(), 7), 0) << "test " << t << " byte " << int(bad);
        }
    }
    const Hand fine = {S | A, S | K, S | Q, S | J, S | 10, H | A, D | A};
    EXPECT_EQ(Logic::ValidAndNoJoker(fine.data(), 7), 1);
    // A type without a text key gives null, so a caller has to test the result before making a
    // std::string of it.
    EXPECT_EQ(Logic::typeKey(Logic::NotAHand), nullptr);
    EXPECT_EQ(std::string(Logic::typeKey(Logic::ThreeOfAKind)), "th_three_of_a_kind");
    EXPECT_EQ(std::string(Logic::typeKey(Logic::RoyalFlush)), "th_royal_flush");
    EXPECT_EQ(Logic::typeKey(11), nullptr);
}

TEST(TexasHoldemPokerLogic, RunsOfEqualPointsSkipTheExceptedPointButNeverTheFirstCard) {
    const struct {
        const char* name;
        std::vector<unsigned char> cards;
        // The run length to look for. A longer run also satisfies it: three nines answer a search
        // for 2.
        int num;
        // The point to pass over; 0 matches no card in these rows, so nothing is skipped.
        int except;
        // The point of the first run found from the front, or 0 if there is none. For K Q K with Q
        // excepted the queen is passed over, and the two kings count as a run of 2.
        int point;
    } cases[] = {
        {"highest pair first", {D | K, C | K, H | Q, S | Q, D | 7}, 2, 0, K},
        {"a run of three counts as a pair", {D | 9, C | 9, H | 9, S | 4}, 2, 0, 9},
        {"second pair with the first excepted", {D | K, C | K, H | Q, S | Q, D | 7}, 2, K, Q},
        {"pair below a three with it excepted", {D | K, C | K, H | K, D | 9, C | 9, H | 9}, 2, K, 9},
        {"an excepted card neither breaks nor extends a run", {D | K, C | Q, H | K}, 2, Q, K},
        {"the first card is never skipped", {D | 9, C | 9}, 1, 9, 9},
        {"no run", {D | A, C | K, H | Q}, 2, 0, 0},
        {"one card, run of one", {D | 5}, 1, 0, 5},
        {"four needs four", {D | 6, C | 6, H | 6, S | 2}, 4, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Logic::GetSameCardPointByNumExceptPoint(c.cards.data(), static_cast<int>(c.cards.size()), c.num,
                                                          Poker::Point(c.except)),
                  c.point)
            << c.name;
}

// A total is the sum of the points that decide between hands of the same type, and 0 when there is
// no such hand. 9 8 8 7 6 5 2 gives 9 + 8 + 7 + 6 + 5 = 35, the second 8 being ignored.
TEST(TexasHoldemPokerLogic, TotalsOfStraightsAndFlushes) {
    Hand duplicates = {D | 9, C | 8, H | 8, S | 7, D | 6, C | 5, H | 2};
    EXPECT_EQ(Logic::GetStraightTotalPoint(duplicates.data(), 7), 35);
    Hand twoStraights = {D | 10, C | 9, H | 8, S | 7, D | 6, C | 5, H | 4};
    EXPECT_EQ(Logic::GetStraightTotalPoint(twoStraights.data(), 7), 40) << "the highest straight";
    Hand wheel = {H | 2, D | 3, C | 4, S | 5, H | A, C | 9, D | J};
    EXPECT_EQ(Logic::GetStraightTotalPoint(wheel.data(), 7), 0);

    // Classified first, the flush cards stand highest first: the ace is left out.
    Hand flush = {D | 2, D | 7, D | 9, D | J, D | A, C | K, S | K};
    ASSERT_EQ(Logic::GetType(flush.data(), 7), Logic::Flush);
    EXPECT_EQ(Logic::GetFlushTotalPoint(flush.data(), 7), J + 9 + 7 + 2);
    // Not classified first, so the hearts stay in the order written: the leading 3 is left out,
    // the next four give 26, and the king in sixth place is not counted.
    Hand sixHearts = {H | 3, H | 9, H | 5, H | 8, H | 4, H | K, C | 2};
    EXPECT_EQ(Logic::GetFlushTotalPoint(sixHearts.data(), 7), 9 + 5 + 8 + 4) << "second to fifth in array order";
    Hand noFlush = {H | 3, H | 9, H | 5, H | 8, D | 4, D | K, C | 2};
    EXPECT_EQ(Logic::GetFlushTotalPoint(noFlush.data(), 7), 0);
}

TEST(TexasHoldemPokerLogic, SortsAreStableAndLeftInTheCallersArray) {
    Hand hand = {D | 5, S | 9, H | 5, C | 9, S | 2, D | 9, H | K};
    // Called for its side effect: it sorts by point, highest first. Equal points keep their
    // earlier order, so the nines stay S, C, D as they were passed in.
    Logic::IsPair(hand.data(), 7);
    EXPECT_EQ(hand, (Hand{H | K, S | 9, C | 9, D | 9, D | 5, H | 5, S | 2}));
    // Sorts by suit from the point order above, and stability keeps the points falling within each
    // suit: S 9 before S 2, H K before H 5.
    Logic::IsFlush(hand.data(), 7);
    EXPECT_EQ(hand, (Hand{S | 9, S | 2, H | K, H | 5, C | 9, D | 9, D | 5}));
    // IsTwoPair reads the order it is given: three of a kind left the points in order.
    Hand twoPair = {D | 3, C | 8, H | 3, S | 8, D | A, C | 6, H | 10};
    EXPECT_EQ(Logic::IsTwoPair(twoPair.data(), 7), 0) << "unsorted, no pair stands together";
    Logic::IsThreeOfAKind(twoPair.data(), 7);
    EXPECT_EQ(Logic::IsTwoPair(twoPair.data(), 7), 1);
}

// Two hands and the sign CompareCards must return: 1 if a wins, -1 if b wins, 0 for a tie.
struct CompareCase {
    const char* name;
    Hand a;
    Hand b;
    int result;
};

// Types are compared first, and only equal types go on to their cards. How many kickers count
// depends on the type: high cards are compared down to the seventh card, where 3 beats 2, but a
// pair stops after three kickers, so A K 9 5 ties with A K 9 4. Straights go by their totals, 40
// against 35 for ten-high and nine-high.
const CompareCase kComparisons[] = {
    {"three pairs: the ace kicker beats the third pair",
     {D | K, C | K, H | Q, S | Q, D | 7, C | 7, H | 2},
     {S | K, H | K, D | Q, C | Q, D | 6, C | 6, H | A},
     -1},
    {"three pairs: the third pair's seven is the kicker",
     {D | K, C | K, H | Q, S | Q, D | 7, C | 7, H | 2},
     {S | K, H | K, D | Q, C | Q, D | 5, C | 5, S | 2},
     1},
    {"high cards differing in the lowest card",
     {D | A, C | Q, H | 10, S | 8, D | 6, C | 4, H | 3},
     {S | A, H | Q, D | 10, C | 8, S | 6, H | 4, D | 2},
     1},
    {"equal high cards",
     {D | A, C | Q, H | 10, S | 8, D | 6, C | 4, H | 3},
     {S | A, H | Q, D | 10, C | 8, S | 6, H | 4, C | 3},
     0},
    {"any full house beats any flush",
     {D | 2, C | 2, H | 2, S | 3, D | 3, C | 4, H | 5},
     {S | A, S | K, S | Q, S | J, S | 9, H | A, D | A},
     1},
    {"higher four",
     {D | 9, C | 9, H | 9, S | 9, D | 2, C | 3, H | 4},
     {D | 8, C | 8, H | 8, S | 8, D | A, C | K, H | Q},
     1},
    {"four: kicker",
     {D | 9, C | 9, H | 9, S | 9, D | 2, C | 3, H | K},
     {D | 9, C | 9, H | 9, S | 9, D | 2, C | 3, H | A},
     -1},
    {"full house: the three first",
     {D | 5, C | 5, H | 5, D | 2, C | 2, S | 9, H | 10},
     {D | 4, C | 4, H | 4, D | A, C | A, S | 9, H | 10},
     1},
    {"full house: then the pair",
     {D | 5, C | 5, H | 5, D | 2, C | 2, S | 9, H | 10},
     {D | 5, C | 5, H | 5, D | 3, C | 3, S | 9, H | 10},
     -1},
    {"three of a kind: second kicker",
     {D | 7, C | 7, H | 7, S | A, D | 9, C | 2, H | 3},
     {D | 7, C | 7, H | 7, S | A, D | 8, C | 2, H | 3},
     1},
    {"pair: third kicker",
     {D | 7, C | 7, H | A, S | K, D | 9, C | 2, H | 3},
     {D | 7, C | 7, H | A, S | K, D | 8, C | 2, H | 3},
     1},
    {"pair: a fourth kicker does not count",
     {D | 7, C | 7, H | A, S | K, D | 9, C | 5, H | 3},
     {D | 7, C | 7, H | A, S | K, D | 9, C | 4, H | 3},
     0},
    {"straights by total",
     {D | 10, C | 9, H | 8, S | 7, D | 6, C | 2, H | 2},
     {D | 9, C | 8, H | 7, S | 6, D | 5, C | 2, H | 2},
     1},
    {"royal flushes tie",
     {S | A, S | K, S | Q, S | J, S | 10, D | 2, C | 3},
     {H | A, H | K, H | Q, H | J, H | 10, D | 4, C | 5},
     0},
};

TEST(TexasHoldemPokerLogic, ComparesEqualTypesByGroupsThenKickers) {
    for (const CompareCase& c : kComparisons) {
        unsigned char a[7], b[7];
        std::copy(c.a.begin(), c.a.end(), a);
        std::copy(c.b.begin(), c.b.end(), b);
        EXPECT_EQ(Logic::CompareCards(a, b), c.result) << c.name;
        // Copied again so that the swapped call starts from the table's order and not from
        // whatever the first call left behind. Swapping the hands must flip the sign, and a tie
        // must stay 0.
        std::copy(c.a.begin(), c.a.end(), a);
        std::copy(c.b.begin(), c.b.end(), b);
        EXPECT_EQ(Logic::CompareCards(b, a), -c.result) << c.name << " (swapped)";
    }
}

} // namespace
