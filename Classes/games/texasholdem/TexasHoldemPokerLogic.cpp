/*
 * Classifies poker hands and orders two of them by finding groups, suits and runs in a plain array
 * of card bytes. GetType asks its tests from the strongest type down and returns the first that
 * holds; CompareCards runs it on both hands and turns to compareEqualTypes when the types match.
 * Nothing is stored between calls, but the array itself is shared state: one test sorts it by
 * point or suit and a later one may read that order, so the sequence of calls affects the result.
 * Kickers settle what equal groups leave open.
 */
#include "games/texasholdem/TexasHoldemPokerLogic.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Indexed by Type, so the order must follow the enum: index 7 is FullHouse and gives
// th_full_house. The null at index 0 belongs to NotAHand and keeps the other codes aligned.
constexpr const char* kTypeKeys[] = {
    nullptr,    "th_high_card",  "th_pair",           "th_two_pair",       "th_three_of_a_kind", "th_straight",
    "th_flush", "th_full_house", "th_four_of_a_kind", "th_straight_flush", "th_royal_flush",
};

constexpr int kFive = 5;

int pointOf(unsigned char card) { return Poker::getPoint(card); }
int suitOf(unsigned char card) { return Poker::getSuit(card); }

// The first comparison that differs decides; equal all along is a tie.
int compareInOrder(std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [x, y] : values) {
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

// The points of the cards outside the named groups, highest first; the cards are in point order.
std::vector<int> kickers(const unsigned char* cards, int n, std::initializer_list<int> groups, std::size_t count) {
    // Equal points outside the groups stay as separate entries. Points 13, 9, 9, 6, 5, 4, 2 with
    // group 9 and a count of 3 give 13, 6, 5.
    std::vector<int> found;
    for (int i = 0; i < n && found.size() < count; ++i) {
        const int point = pointOf(cards[i]);
        if (std::find(groups.begin(), groups.end(), point) == groups.end())
            found.push_back(point);
    }
    return found;
}

// Compares up to the shorter list's length, so both lists should be built with the same count.
int compareKickers(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

} // namespace

const char* TexasHoldemPokerLogic::typeKey(int type) {
    if (type <= NotAHand || type > RoyalFlush)
        return nullptr;
    return kTypeKeys[type];
}

// Highest point first. Because both sorts are stable, a sort by suit after this one keeps the
// points falling within a suit.
void TexasHoldemPokerLogic::sortByPoint(unsigned char* cards, int n) {
    std::stable_sort(cards, cards + n, [](unsigned char x, unsigned char y) { return pointOf(x) > pointOf(y); });
}

void TexasHoldemPokerLogic::sortBySuit(unsigned char* cards, int n) {
    std::stable_sort(cards, cards + n, [](unsigned char x, unsigned char y) { return suitOf(x) > suitOf(y); });
}

// The common gate of the tests: 0 for a set that Poker::valid refuses or one with a joker. GetType
// turns that into NotAHand, whose code ranks below the real types in CompareCards.
int TexasHoldemPokerLogic::ValidAndNoJoker(const unsigned char* cards, int n) {
    if (!Poker::valid(cards, n))
        return 0;
    for (int i = 0; i < n; ++i) {
        if (cards[i] == Poker::SmallJoker || cards[i] == Poker::BigJoker)
            return 0;
    }
    return 1;
}

int TexasHoldemPokerLogic::GetSameCardPointByNumExceptPoint(const unsigned char* cards, int n, int num,
                                                            Poker::Point except) {
    if (n <= 0)
        return 0;
    // The first card starts the run even if its point is the excluded one; its equals are then
    // skipped. Points 13, 13, 9, 9, 5 with num 2 and except 13: 13 is run 1, the second 13 is
    // skipped, 9 is run 1, then run 2, and 9 is returned.
    int current = pointOf(cards[0]);
    int run = 1;
    for (int i = 1; i < n; ++i) {
        const int point = pointOf(cards[i]);
        if (except != 0 && point == except)
            continue;
        run = point == current ? run + 1 : 1;
        current = point;
        // Stops as soon as the run is long enough, so a larger group also satisfies a smaller num:
        // three equal points count as a pair.
        if (run == num)
            return point;
    }
    // Matters when num is 1 and the loop had nothing to compare, as with a single card.
    return run == num ? current : 0;
}

int TexasHoldemPokerLogic::IsPair(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    sortByPoint(cards, n);
    return GetSameCardPointByNumExceptPoint(cards, n, 2, Poker::Point(0)) != 0;
}

int TexasHoldemPokerLogic::IsTwoPair(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    const int high = GetSameCardPointByNumExceptPoint(cards, n, 2, Poker::Point(0));
    if (high == 0)
        return 0;
    // Excluding the first pair's point makes the second pair a different one; four equal cards are
    // not two pairs.
    return GetSameCardPointByNumExceptPoint(cards, n, 2, Poker::Point(high)) != 0;
}

int TexasHoldemPokerLogic::IsThreeOfAKind(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    sortByPoint(cards, n);
    return GetSameCardPointByNumExceptPoint(cards, n, 3, Poker::Point(0)) != 0;
}

int TexasHoldemPokerLogic::IsFourOfAKind(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    sortByPoint(cards, n);
    return GetSameCardPointByNumExceptPoint(cards, n, 4, Poker::Point(0)) != 0;
}

int TexasHoldemPokerLogic::IsFullHouse(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    sortByPoint(cards, n);
    const int three = GetSameCardPointByNumExceptPoint(cards, n, 3, Poker::Point(0));
    if (three == 0)
        return 0;
    // A second triple can serve as the pair: 9, 9, 9, 5, 5, 5, 2 gives three = 9, then finds 5
    // twice.
    return GetSameCardPointByNumExceptPoint(cards, n, 2, Poker::Point(three)) != 0;
}

int TexasHoldemPokerLogic::IsFlush(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    sortBySuit(cards, n);
    int run = 0;
    for (int i = 0; i < n; ++i) {
        run = i > 0 && suitOf(cards[i]) == suitOf(cards[i - 1]) ? run + 1 : 1;
        if (run == kFive)
            return 1;
    }
    return 0;
}

// Returns the sum of the highest straight's five points, or 0 without one. A repeated point
// changes nothing and a gap restarts run and total: 9, 8, 8, 7, 6, 5, 2 sums to 9, 17, 17, 24, 30,
// 35. The sum ranks straights, since one point higher adds 5: a ten-high one gives 40.
int TexasHoldemPokerLogic::GetStraightTotalPoint(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n) || n <= 0)
        return 0;
    sortByPoint(cards, n);
    int previous = pointOf(cards[0]);
    int run = 1;
    int total = previous;
    for (int i = 1; i < n; ++i) {
        const int point = pointOf(cards[i]);
        if (point == previous - 1) {
            ++run;
            total += point;
        } else if (point != previous) {
            run = 1;
            total = point;
        }
        previous = point;
        if (run == kFive)
            return total;
    }
    return 0;
}

int TexasHoldemPokerLogic::IsStraight(unsigned char* cards, int n) { return GetStraightTotalPoint(cards, n) > 0; }

// The order within the suit decides which cards count. Once GetType has found a flush, its point
// sort followed by its suit sort has put the suit's highest cards first.
int TexasHoldemPokerLogic::GetFlushTotalPoint(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n) || n <= 0)
        return 0;
    sortBySuit(cards, n);
    int run = 1;
    int total = 0;
    for (int i = 1; i < n; ++i) {
        if (suitOf(cards[i]) != suitOf(cards[i - 1])) {
            run = 1;
            total = 0;
            continue;
        }
        ++run;
        total += pointOf(cards[i]);
        if (run == kFive)
            return total;
    }
    return 0;
}

bool TexasHoldemPokerLogic::firstFiveOfASuit(unsigned char* cards, int n, unsigned char (&five)[5]) {
    sortBySuit(cards, n);
    int collected = 0;
    for (int i = 0; i < n; ++i) {
        // A new suit overwrites the buffer from its start, and returning at five keeps the index
        // inside it.
        if (i > 0 && suitOf(cards[i]) != suitOf(cards[i - 1]))
            collected = 0;
        five[collected++] = cards[i];
        if (collected == kFive)
            return true;
    }
    return false;
}

int TexasHoldemPokerLogic::IsStraightFlush(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    unsigned char five[kFive];
    if (!firstFiveOfASuit(cards, n, five))
        return 0;
    // Sorts the copied five, so the caller's array stays in suit order.
    std::stable_sort(five, five + kFive, [](unsigned char x, unsigned char y) { return pointOf(x) < pointOf(y); });
    bool consecutive = true;
    for (int i = 1; i < kFive; ++i)
        consecutive = consecutive && pointOf(five[i]) == pointOf(five[i - 1]) + 1;
    if (consecutive)
        return 1;
    // The ace sorts last, so 2, 3, 4, 5, ace fails the run above. Here the two ends are checked by
    // name and the loop covers the steps from 2 to 5.
    bool wheel = pointOf(five[0]) == Poker::Two && pointOf(five[4]) == Poker::Ace;
    for (int i = 1; i < 4; ++i)
        wheel = wheel && pointOf(five[i]) == pointOf(five[i - 1]) + 1;
    return wheel;
}

int TexasHoldemPokerLogic::IsRoyalFlush(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return 0;
    unsigned char five[kFive];
    if (!firstFiveOfASuit(cards, n, five))
        return 0;
    std::stable_sort(five, five + kFive, [](unsigned char x, unsigned char y) { return pointOf(x) > pointOf(y); });
    for (int i = 0; i < kFive; ++i) {
        if (pointOf(five[i]) != Poker::Ace - i)
            return 0;
    }
    return 1;
}

int TexasHoldemPokerLogic::GetType(unsigned char* cards, int n) {
    if (!ValidAndNoJoker(cards, n))
        return NotAHand;
    // Strongest first, because the tests overlap: a royal flush also passes IsStraightFlush, and
    // four of a kind also passes IsThreeOfAKind and IsPair.
    if (IsRoyalFlush(cards, n))
        return RoyalFlush;
    if (IsStraightFlush(cards, n))
        return StraightFlush;
    if (IsFourOfAKind(cards, n))
        return FourOfAKind;
    if (IsFullHouse(cards, n))
        return FullHouse;
    if (IsFlush(cards, n))
        return Flush;
    if (IsStraight(cards, n))
        return Straight;
    if (IsThreeOfAKind(cards, n))
        return ThreeOfAKind;
    if (IsTwoPair(cards, n))
        return TwoPair;
    if (IsPair(cards, n))
        return Pair;
    return HighCard;
}

int TexasHoldemPokerLogic::CompareCards(unsigned char (&a)[kHandSize], unsigned char (&b)[kHandSize]) {
    const int ta = GetType(a, kHandSize);
    const int tb = GetType(b, kHandSize);
    if (ta != tb)
        return ta > tb ? 1 : -1;
    return compareEqualTypes(ta, a, b);
}

int TexasHoldemPokerLogic::compareEqualTypes(int type, unsigned char* a, unsigned char* b) {
    constexpr int n = kHandSize;
    const auto run = [](const unsigned char* cards, int num, int except = 0) {
        return GetSameCardPointByNumExceptPoint(cards, n, num, Poker::Point(except));
    };
    switch (type) {
    case RoyalFlush: return 0;
    case StraightFlush:
    case Straight: return compareInOrder({{GetStraightTotalPoint(a, n), GetStraightTotalPoint(b, n)}});
    case Flush: return compareInOrder({{GetFlushTotalPoint(a, n), GetFlushTotalPoint(b, n)}});
    default: break;
    }
    // Both run and kickers read the array from the highest point down.
    sortByPoint(a, n);
    sortByPoint(b, n);
    switch (type) {
    case FourOfAKind: {
        const int fa = run(a, 4), fb = run(b, 4);
        if (fa != fb)
            return fa > fb ? 1 : -1;
        return compareKickers(kickers(a, n, {fa}, 1), kickers(b, n, {fb}, 1));
    }
    case FullHouse: {
        const int ta = run(a, 3), tb = run(b, 3);
        return compareInOrder({{ta, tb}, {run(a, 2, ta), run(b, 2, tb)}});
    }
    case ThreeOfAKind: {
        const int ta = run(a, 3), tb = run(b, 3);
        if (ta != tb)
            return ta > tb ? 1 : -1;
        return compareKickers(kickers(a, n, {ta}, 2), kickers(b, n, {tb}, 2));
    }
    case TwoPair: {
        const int ha = run(a, 2), hb = run(b, 2);
        const int la = run(a, 2, ha), lb = run(b, 2, hb);
        // The high pairs decide, then the low ones; the kicker is looked at when both are equal.
        if (const int order = compareInOrder({{ha, hb}, {la, lb}}))
            return order;
        return compareKickers(kickers(a, n, {ha, la}, 1), kickers(b, n, {hb, lb}, 1));
    }
    case Pair: {
        const int pa = run(a, 2), pb = run(b, 2);
        if (pa != pb)
            return pa > pb ? 1 : -1;
        // Three kickers complete five cards beside a pair, as two do beside a triple and one
        // beside four of a kind.
        return compareKickers(kickers(a, n, {pa}, 3), kickers(b, n, {pb}, 3));
    }
    default: return compareKickers(kickers(a, n, {}, n), kickers(b, n, {}, n));
    }
}
