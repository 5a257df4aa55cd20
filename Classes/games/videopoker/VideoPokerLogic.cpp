/*
 * Ranks a five-card hand by sorting it by point and checking it for patterns. Sorting happens in
 * the caller's own array, and the reported positions are indexes into that sorted order, not into
 * the order the cards had before the call. GetType runs the tests from strongest to weakest and
 * takes the first that passes. A single test only says that its pattern is present, so many also
 * pass for stronger hands; the exact category comes from GetType alone.
 */
#include "games/videopoker/VideoPokerLogic.h"

#include "core/Poker.h"

#include <initializer_list>
#include <utility>

namespace {

// The points and suits of a sorted, evaluable hand.
struct Hand {
    int p[VideoPokerLogic::kHandSize];
    int s[VideoPokerLogic::kHandSize];
};

// Validation comes first, so a refused hand is neither sorted nor copied, and `hand` must not be
// read after false. An accepted hand stays sorted even when the calling test then fails.
bool readHand(unsigned char* cards, int n, Hand& hand) {
    if (!VideoPokerLogic::ValidAndNoJoker(cards, n))
        return false;
    VideoPokerLogic::SortByPoint(cards, n);
    for (int i = 0; i < VideoPokerLogic::kHandSize; ++i) {
        hand.p[i] = Poker::getPoint(cards[i]);
        hand.s[i] = Poker::getSuit(cards[i]);
    }
    return true;
}

// Whether the cards from `first` to `last` (inclusive) share one point.
bool samePoint(const Hand& hand, int first, int last) {
    for (int i = first + 1; i <= last; ++i) {
        if (hand.p[i] != hand.p[first])
            return false;
    }
    return true;
}

// Each point has to be exactly one above the last, so a pair or a gap fails, and an ace counts
// only with the one value getPoint gives it.
bool consecutive(const Hand& hand) {
    for (int i = 1; i < VideoPokerLogic::kHandSize; ++i) {
        if (hand.p[i] != hand.p[i - 1] + 1)
            return false;
    }
    return true;
}

bool oneSuit(const Hand& hand) {
    for (int i = 1; i < VideoPokerLogic::kHandSize; ++i) {
        if (hand.s[i] != hand.s[0])
            return false;
    }
    return true;
}

void append(VideoPokerLogic::Positions& positions, std::initializer_list<unsigned char> added) {
    positions.insert(positions.end(), added);
}

void appendAll(VideoPokerLogic::Positions& positions) { append(positions, {0, 1, 2, 3, 4}); }

// Each test exists with and without positions; this gives the latter a list to discard.
template <bool (*Test)(unsigned char*, int, VideoPokerLogic::Positions&)>
bool verdict(unsigned char* cards, int n) {
    // Only the list is thrown away; the caller's cards are still sorted.
    VideoPokerLogic::Positions ignored;
    return Test(cards, n, ignored);
}

} // namespace

// The type's value is the index, so the keys have to stay in the order of the enum. It takes a
// plain integer and checks the range first, so a number outside the enum gets the unknown key.
const char* VideoPokerLogic::typeKey(std::int32_t type) {
    static const char* const keys[] = {
        "vp_unknow", "vp_single",    "vp_pair",        "vp_twoPair",       "vp_threeOfAKind", "vp_straight",
        "vp_flush",  "vp_fullHouse", "vp_fourOfAKind", "vp_straightFlush", "vp_fiveOfAKind",  "vp_royalFlush",
    };
    if (type < Unknown || type > RoyalFlush)
        return keys[Unknown];
    return keys[type];
}

bool VideoPokerLogic::ValidAndNoJoker(const unsigned char* cards, int n) {
    // Checked before any card is read, so a shorter array is not overrun. Repeated cards are not
    // looked for.
    if (n != kHandSize)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!Poker::valid(cards[i]) || cards[i] == Poker::SmallJoker || cards[i] == Poker::BigJoker)
            return false;
    }
    return true;
}

// Suits play no part, and cards of equal point can change places: 9 of spades, 9 of hearts, 3, J,
// K becomes 3, 9 of hearts, 9 of spades, J, K. A hand already in order is left as it is, so
// running several tests in a row keeps earlier positions valid.
void VideoPokerLogic::SortByPoint(unsigned char* cards, int n) {
    if (n != kHandSize)
        return;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (Poker::getPoint(cards[j]) < Poker::getPoint(cards[i]))
                std::swap(cards[i], cards[j]);
        }
    }
}

bool VideoPokerLogic::IsPair(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand))
        return false;
    // Equal points are neighbours after the sort, so comparing neighbours is enough. The lowest
    // pair wins: 4, 9, 9, K, K reports 1 and 2.
    for (unsigned char k = 0; k + 1 < kHandSize; ++k) {
        if (hand.p[k] == hand.p[k + 1]) {
            append(positions, {k, static_cast<unsigned char>(k + 1)});
            return true;
        }
    }
    return false;
}

bool VideoPokerLogic::IsTwoPair(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand))
        return false;
    // Two pairs leave one odd card, which after sorting can only be last, in the middle or first;
    // the three branches follow that order. Four of a kind and a full house pass too: 3, 3, 3, 8,
    // 8 matches the second branch.
    if (samePoint(hand, 0, 1) && samePoint(hand, 2, 3)) {
        append(positions, {0, 1, 2, 3});
    } else if (samePoint(hand, 0, 1) && samePoint(hand, 3, 4)) {
        append(positions, {0, 1, 3, 4});
    } else if (samePoint(hand, 1, 2) && samePoint(hand, 3, 4)) {
        append(positions, {1, 2, 3, 4});
    } else {
        return false;
    }
    return true;
}

bool VideoPokerLogic::IsThreeOfAKind(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand))
        return false;
    // A triple can start at 0, 1 or 2; 5, 8, 8, 8, Q is found at 1 and reports 1, 2, 3.
    for (unsigned char first = 0; first + 2 < kHandSize; ++first) {
        if (samePoint(hand, first, first + 2)) {
            append(positions, {first, static_cast<unsigned char>(first + 1), static_cast<unsigned char>(first + 2)});
            return true;
        }
    }
    return false;
}

bool VideoPokerLogic::IsStraight(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand) || !consecutive(hand))
        return false;
    appendAll(positions);
    return true;
}

bool VideoPokerLogic::IsFlush(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand) || !oneSuit(hand))
        return false;
    appendAll(positions);
    return true;
}

bool VideoPokerLogic::IsFullHouse(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand))
        return false;
    // Sorting puts the triple at one end, so 4, 4, 9, 9, 9 fits the first form and 4, 4, 4, 9, 9
    // the second. Five equal points satisfy both, which is why GetType asks for five of a kind
    // earlier.
    const bool pairThenThree = samePoint(hand, 0, 1) && samePoint(hand, 2, 4);
    const bool threeThenPair = samePoint(hand, 0, 2) && samePoint(hand, 3, 4);
    if (!pairThenThree && !threeThenPair)
        return false;
    appendAll(positions);
    return true;
}

bool VideoPokerLogic::IsFourOfAKind(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand))
        return false;
    // The odd card is either the highest, leaving 0 to 3, or the lowest, leaving 1 to 4.
    if (samePoint(hand, 0, 3)) {
        append(positions, {0, 1, 2, 3});
    } else if (samePoint(hand, 1, 4)) {
        append(positions, {1, 2, 3, 4});
    } else {
        return false;
    }
    return true;
}

bool VideoPokerLogic::IsStraightFlush(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand) || !consecutive(hand) || !oneSuit(hand))
        return false;
    appendAll(positions);
    return true;
}

bool VideoPokerLogic::IsFiveOfAKind(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    if (!readHand(cards, n, hand) || !samePoint(hand, 0, 4))
        return false;
    appendAll(positions);
    return true;
}

bool VideoPokerLogic::IsRoyalFlush(unsigned char* cards, int n, Positions& positions) {
    Hand hand;
    // With the hand sorted, a lowest card of ten and four steps of one fix all five points, so no
    // other card needs its own check.
    if (!readHand(cards, n, hand) || hand.p[0] != Poker::Ten || !consecutive(hand) || !oneSuit(hand))
        return false;
    appendAll(positions);
    return true;
}

// The template parameter's type selects the overload that takes positions, so these short forms do
// not call themselves.
bool VideoPokerLogic::IsPair(unsigned char* cards, int n) { return verdict<IsPair>(cards, n); }
bool VideoPokerLogic::IsTwoPair(unsigned char* cards, int n) { return verdict<IsTwoPair>(cards, n); }
bool VideoPokerLogic::IsThreeOfAKind(unsigned char* cards, int n) { return verdict<IsThreeOfAKind>(cards, n); }
bool VideoPokerLogic::IsStraight(unsigned char* cards, int n) { return verdict<IsStraight>(cards, n); }
bool VideoPokerLogic::IsFlush(unsigned char* cards, int n) { return verdict<IsFlush>(cards, n); }
bool VideoPokerLogic::IsFullHouse(unsigned char* cards, int n) { return verdict<IsFullHouse>(cards, n); }
bool VideoPokerLogic::IsFourOfAKind(unsigned char* cards, int n) { return verdict<IsFourOfAKind>(cards, n); }
bool VideoPokerLogic::IsStraightFlush(unsigned char* cards, int n) { return verdict<IsStraightFlush>(cards, n); }
bool VideoPokerLogic::IsFiveOfAKind(unsigned char* cards, int n) { return verdict<IsFiveOfAKind>(cards, n); }
bool VideoPokerLogic::IsRoyalFlush(unsigned char* cards, int n) { return verdict<IsRoyalFlush>(cards, n); }

// For an invalid hand the result is Unknown and `positions` is left as it was; for Single it is
// emptied.
VideoPokerLogic::Type VideoPokerLogic::GetType(unsigned char* cards, int n, Positions& positions) {
    if (!ValidAndNoJoker(cards, n))
        return Unknown;
    using Test = bool (*)(unsigned char*, int, Positions&);
    // The order decides the result: a suited ten-to-ace run also passes as straight flush, flush
    // and straight, and four of a kind also passes as three of a kind, two pair and pair.
    static const std::pair<Type, Test> strongestFirst[] = {
        {RoyalFlush, IsRoyalFlush},
        {FiveOfAKind, IsFiveOfAKind},
        {StraightFlush, IsStraightFlush},
        {FourOfAKind, IsFourOfAKind},
        {FullHouse, IsFullHouse},
        {Flush, IsFlush},
        {Straight, IsStraight},
        {ThreeOfAKind, IsThreeOfAKind},
        {TwoPair, IsTwoPair},
        {Pair, IsPair},
    };
    for (const auto& [type, test] : strongestFirst) {
        // The tests append to the list, so entries the caller brought along would otherwise mix
        // with the new ones.
        positions.clear();
        if (test(cards, n, positions))
            return type;
    }
    positions.clear();
    return Single;
}

VideoPokerLogic::Type VideoPokerLogic::GetType(unsigned char* cards, int n) {
    Positions ignored;
    return GetType(cards, n, ignored);
}

// Both limits go out through the references, and level 1 shares the default with every level not
// listed. Level 3 sets 200000 and 20000 and returns 2.
int VideoPokerLogic::GetBetSize(int roomLevel, std::uint32_t& maxBet, std::uint32_t& minBet) {
    switch (roomLevel) {
    case 2: maxBet = 20000; break;
    case 3: maxBet = 200000; break;
    case 4: maxBet = 2000000; break;
    default: maxBet = 2000; break;
    }
    minBet = maxBet / 10;
    return roomLevel - 1;
}
