/*
 * Runs the video poker hand evaluator on literal hands and compares the type, the winning
 * positions and the order the cards are left in. The evaluator works on the caller's array and
 * sorts it by point, so the tests copy a hand before handing it over, and expected positions are
 * indexes into the sorted hand. Filling the position list beforehand with a marker shows whether a
 * call replaces it, appends to it or leaves it alone. Bet limits and the text keys of the types
 * are checked at the end, including values outside their ranges.
 */
#include "games/videopoker/VideoPokerLogic.h"

#include "core/Poker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Positions = VideoPokerLogic::Positions;
using Hand = std::array<unsigned char, 5>;

// The suit sits in the high four bits and the point in the low four, so a card is written as suit
// | point: H | 9 is 0x39.
constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
// The ace is the highest point, 14, and S | A is 0x4E. A point of 1 is not a card, as the rejected
// hands below show.
constexpr unsigned char J = 11, Q = 12, K = 13, A = 14;

struct HandCase {
    const char* name;
    Hand cards;
    VideoPokerLogic::Type type;
    // Indexes after sorting, not into cards as written: S-A, H-7, D-3, C-7, D-9 sorts to 3, 7, 7,
    // 9, A, so its pair is {1, 2}.
    Positions positions;
};

TEST(VideoPokerLogic, NamesEachHandAndTheCardsThatMakeItInSortedOrder) {
    const HandCase cases[] = {
        {"no combination", {D | 2, C | 5, H | 9, S | J, D | K}, VideoPokerLogic::Single, {}},
        {"pair of twos", {D | 2, C | 2, H | 9, S | J, D | K}, VideoPokerLogic::Pair, {0, 1}},
        {"pair in the middle, unsorted", {S | A, H | 7, D | 3, C | 7, D | 9}, VideoPokerLogic::Pair, {1, 2}},
        {"pair at the top", {S | A, H | 7, D | 3, C | A, D | 9}, VideoPokerLogic::Pair, {3, 4}},
        {"two pair, low kicker-free", {D | 3, C | 3, H | 8, S | 8, D | K}, VideoPokerLogic::TwoPair, {0, 1, 2, 3}},
        {"two pair 3-3-K-8-8", {D | 3, C | 3, H | K, S | 8, D | 8}, VideoPokerLogic::TwoPair, {0, 1, 2, 3}},
        {"two pair around a kicker", {D | 3, C | 3, H | 5, S | 8, D | 8}, VideoPokerLogic::TwoPair, {0, 1, 3, 4}},
        {"two pair above a kicker", {D | 2, C | 4, H | 4, S | 8, D | 8}, VideoPokerLogic::TwoPair, {1, 2, 3, 4}},
        {"three low", {D | 4, C | 4, H | 4, S | 8, D | K}, VideoPokerLogic::ThreeOfAKind, {0, 1, 2}},
        {"three middle", {D | 2, C | 4, H | 4, S | 4, D | K}, VideoPokerLogic::ThreeOfAKind, {1, 2, 3}},
        {"three high", {D | 2, C | 3, H | Q, S | Q, D | Q}, VideoPokerLogic::ThreeOfAKind, {2, 3, 4}},
        {"straight", {D | 9, C | 5, H | 7, S | 6, D | 8}, VideoPokerLogic::Straight, {0, 1, 2, 3, 4}},
        {"ace-high straight", {D | 10, C | J, H | Q, S | K, D | A}, VideoPokerLogic::Straight, {0, 1, 2, 3, 4}},
        {"no low-ace straight", {D | A, C | 2, H | 3, S | 4, D | 5}, VideoPokerLogic::Single, {}},
        {"flush", {H | 2, H | 9, H | 5, H | J, H | K}, VideoPokerLogic::Flush, {0, 1, 2, 3, 4}},
        {"full house, pair low", {D | 3, C | 3, H | 8, S | 8, D | 8}, VideoPokerLogic::FullHouse, {0, 1, 2, 3, 4}},
        {"full house, three low", {D | 3, C | 3, H | 3, S | 8, D | 8}, VideoPokerLogic::FullHouse, {0, 1, 2, 3, 4}},
        {"four low", {D | 6, C | 6, H | 6, S | 6, D | K}, VideoPokerLogic::FourOfAKind, {0, 1, 2, 3}},
        {"four high", {D | 2, C | K, H | K, S | K, D | K}, VideoPokerLogic::FourOfAKind, {1, 2, 3, 4}},
        {"straight flush", {C | 9, C | 10, C | J, C | Q, C | K}, VideoPokerLogic::StraightFlush, {0, 1, 2, 3, 4}},
        {"royal flush", {S | A, S | K, S | Q, S | J, S | 10}, VideoPokerLogic::RoyalFlush, {0, 1, 2, 3, 4}},
    };
    for (const HandCase& c : cases) {
        Hand cards = c.cards;
        // The 9 is no index of a five-card hand. It must be gone afterwards, even for a hand
        // without a combination, whose expected list is empty.
        Positions positions{9};
        EXPECT_EQ(VideoPokerLogic::GetType(cards.data(), 5, positions), c.type) << c.name;
        EXPECT_EQ(positions, c.positions) << c.name;
        // The first call has sorted its array, so the overload without positions gets a fresh copy
        // and meets the same unsorted input.
        Hand again = c.cards;
        EXPECT_EQ(VideoPokerLogic::GetType(again.data(), 5), c.type) << c.name;
    }
}

TEST(VideoPokerLogic, HandsThatCannotBeEvaluatedAreTypeZeroAndLeftAsTheyAre) {
    // Every row contains at least a pair, so the false answers below come from rejecting the hand
    // and not from finding nothing in it.
    const struct {
        const char* name;
        // A vector, because the rows hold four to six cards.
        std::vector<unsigned char> cards;
    } cases[] = {
        {"small joker beside four of a kind", {D | 6, C | 6, H | 6, S | 6, Poker::SmallJoker}},
        {"big joker beside a pair", {D | K, C | K, Poker::BigJoker, S | 3, H | 2}},
        {"four cards", {S | 9, D | 3, C | 3, H | 2}},
        {"six cards", {S | 9, D | 3, C | 3, H | 2, D | 4, D | 5}},
        {"a point of one", {S | 9, D | 3, C | 3, H | 2, D | 1}},
        {"a suit of five", {S | 9, D | 3, C | 3, H | 2, 0x52}},
        {"an empty slot", {S | 9, D | 3, C | 3, H | 2, 0}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> cards = c.cards;
        Positions positions{7};
        const int n = static_cast<int>(cards.size());
        EXPECT_EQ(VideoPokerLogic::GetType(cards.data(), n, positions), VideoPokerLogic::Unknown) << c.name;
        // Unlike a hand that can be evaluated, a rejected one does not even clear the list.
        EXPECT_EQ(positions, Positions{7}) << c.name << ": positions untouched";
        // The rows that start with a nine or a king are out of order, so a sort before the
        // validity check would show here.
        EXPECT_EQ(cards, c.cards) << c.name << ": not sorted";
        EXPECT_FALSE(VideoPokerLogic::IsPair(cards.data(), n)) << c.name;
        EXPECT_FALSE(VideoPokerLogic::IsFourOfAKind(cards.data(), n)) << c.name;
    }
    // The count passed in decides: the same five valid cards fail when announced as four. The
    // temporary vector lives until the end of the full expression, so its data stays valid during
    // the call.
    EXPECT_FALSE(
        VideoPokerLogic::ValidAndNoJoker(std::vector<unsigned char>{D | 2, D | 3, D | 4, D | 5, D | 6}.data(), 4));
    EXPECT_TRUE(
        VideoPokerLogic::ValidAndNoJoker(std::vector<unsigned char>{D | 2, D | 3, D | 4, D | 5, D | 6}.data(), 5));
}

TEST(VideoPokerLogic, SortingMovesOnlyStrictlySmallerPointsAndEveryTestLeavesTheHandSorted) {
    // The selection-style exchange is not stable in general; these are the orders it gives.
    const struct {
        // The expected orders fit comparing a slot with the later ones in turn and exchanging at
        // once on a smaller point. For S-A, H-5, D-5, C-5, S-2, slot 0 takes H-5 and then S-2,
        // which leaves S-2, S-A, D-5, C-5, H-5; the ace then moves up one place at a time, giving
        // S-2, D-5, C-5, H-5, S-A.
        Hand in, out;
    } cases[] = {
        {{H | 8, D | 8, C | 3, S | 3, D | K}, {C | 3, S | 3, H | 8, D | 8, D | K}},
        {{S | A, H | 5, D | 5, C | 5, S | 2}, {S | 2, D | 5, C | 5, H | 5, S | A}},
        {{D | 2, C | 2, H | 2, S | 2, D | 3}, {D | 2, C | 2, H | 2, S | 2, D | 3}},
    };
    for (const auto& c : cases) {
        Hand cards = c.in;
        VideoPokerLogic::SortByPoint(cards.data(), 5);
        EXPECT_EQ(cards, c.out);
        cards = c.in;
        // No row is a flush, and the result is ignored on purpose: only the order left behind
        // matters.
        VideoPokerLogic::IsFlush(cards.data(), 5);
        EXPECT_EQ(cards, c.out) << "a test that fails still sorts";
    }
    // Sorting has the same demand for five cards: a shorter hand keeps its order, here a
    // descending one.
    std::vector<unsigned char> four{S | A, H | 5, D | 3, C | 2};
    VideoPokerLogic::SortByPoint(four.data(), 4);
    EXPECT_EQ(four, (std::vector<unsigned char>{S | A, H | 5, D | 3, C | 2}));
}

TEST(VideoPokerLogic, EachTestAppendsItsPositionsAndHoldsForTheWeakerPatternsItContains) {
    Hand fullHouse{D | 3, C | 3, H | 8, S | 8, D | 8};
    // The single tests append, whereas GetType replaces. The 9 therefore stays in front, followed
    // by the three eights {2, 3, 4}, the two pair {0, 1, 2, 3}, which takes the first two eights,
    // and the pair {0, 1}.
    Positions positions{9};
    EXPECT_TRUE(VideoPokerLogic::IsThreeOfAKind(fullHouse.data(), 5, positions));
    EXPECT_TRUE(VideoPokerLogic::IsTwoPair(fullHouse.data(), 5, positions));
    EXPECT_TRUE(VideoPokerLogic::IsPair(fullHouse.data(), 5, positions));
    EXPECT_EQ(positions, (Positions{9, 2, 3, 4, 0, 1, 2, 3, 0, 1}));
    // A royal flush also passes the straight, flush and straight flush tests, so a caller after
    // the exact type has to ask for the strongest pattern first.
    Hand royal{S | 10, S | J, S | Q, S | K, S | A};
    EXPECT_TRUE(VideoPokerLogic::IsStraight(royal.data(), 5));
    EXPECT_TRUE(VideoPokerLogic::IsFlush(royal.data(), 5));
    EXPECT_TRUE(VideoPokerLogic::IsStraightFlush(royal.data(), 5));
    EXPECT_FALSE(VideoPokerLogic::IsFiveOfAKind(royal.data(), 5));
    // A straight flush that ends at the king: consecutive points in one suit are not enough
    // without the ace on top.
    Hand kingHigh{S | 9, S | 10, S | J, S | Q, S | K};
    EXPECT_FALSE(VideoPokerLogic::IsRoyalFlush(kingHigh.data(), 5));
    // The right points with one card of another suit.
    Hand mixedRoyal{S | 10, S | J, S | Q, S | K, H | A};
    EXPECT_FALSE(VideoPokerLogic::IsRoyalFlush(mixedRoyal.data(), 5));
}

TEST(VideoPokerLogic, BetLimitsByRoomLevel) {
    // Levels outside 1 to 4 get the limits of level 1.
    const struct {
        int level;
        std::uint32_t maxBet;
    } levels[] = {{1, 2000}, {2, 20000}, {3, 200000}, {4, 2000000}, {0, 2000}, {5, 2000}, {-3, 2000}};
    for (const auto& l : levels) {
        std::uint32_t maxBet = 0, minBet = 0;
        // The return value is level - 1 without clamping, even where the limits fall back: level 5
        // gives 4 and level -3 gives -4.
        EXPECT_EQ(VideoPokerLogic::GetBetSize(l.level, maxBet, minBet), l.level - 1);
        EXPECT_EQ(maxBet, l.maxBet) << l.level;
        // The minimum is a tenth of the maximum, so level 1 allows 200 to 2000.
        EXPECT_EQ(minBet, l.maxBet / 10) << l.level;
    }
}

TEST(VideoPokerLogic, TypeKeys) {
    EXPECT_EQ(std::string(VideoPokerLogic::typeKey(0)), "vp_unknow");
    EXPECT_EQ(std::string(VideoPokerLogic::typeKey(3)), "vp_twoPair");
    EXPECT_EQ(std::string(VideoPokerLogic::typeKey(11)), "vp_royalFlush");
    // 12 is one past the royal flush. Numbers beyond either end share the key of type 0.
    EXPECT_EQ(std::string(VideoPokerLogic::typeKey(12)), "vp_unknow");
    EXPECT_EQ(std::string(VideoPokerLogic::typeKey(-1)), "vp_unknow");
}

} // namespace
