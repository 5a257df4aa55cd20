/*
 * Turns cards into one number that compares as poker hands do. evaluate() makes one pass over the
 * cards to fill counts and bit masks per point and suit, then tests the categories from the
 * strongest down and returns at the first that fits. evaluateFive() reaches the same encoding by
 * sorting and grouping. Both go through make(), so they must list the deciding points in the same
 * order for their values to agree.
 */
#include "server/games/texasholdem/TexasHoldemEvaluator.h"

#include <algorithm>
#include <array>
#include <functional>

namespace server {

namespace {

constexpr int kAce = 14;
// Suits are 1 to 4 and index the arrays directly, so place 0 stays empty for dealt cards.
constexpr int kSuits = 5;

int pointOf(unsigned char card) { return card & 0x0F; }
int suitOf(unsigned char card) { return (card >> 4) & 0x0F; }

// Bit p of a mask stands for point p (2..14); the ace is also bit 1 so that A-2-3-4-5 runs.
std::uint32_t withLowAce(std::uint32_t mask) { return mask & (1u << kAce) ? mask | 2u : mask; }

// The top point of the highest run of five in the mask, 0 without one.
int straightTop(std::uint32_t mask) {
    const std::uint32_t points = withLowAce(mask);
    for (int top = kAce; top >= 5; --top) {
        // Five adjacent bits ending at top: 10 to 14 for an ace-high run, 1 to 5 for the lowest,
        // where bit 1 is the low ace.
        const std::uint32_t run = 0x1Fu << (top - 4);
        if ((points & run) == run)
            return top;
    }
    return 0;
}

// The highest `count` points of the mask, highest first, into `out` from `at`.
void highestPoints(std::uint32_t mask, int count, int (&out)[5], int at) {
    for (int point = kAce; point >= 2 && count > 0; --point) {
        if (mask & (1u << point)) {
            out[at++] = point;
            --count;
        }
    }
}

} // namespace

TexasHoldemEvaluator::Value TexasHoldemEvaluator::make(Category category, const int (&points)[5]) {
    // Points fill the nibbles from bit 16 down, so the first one weighs most. Kings with A-9-5
    // become 0x1DE950: category 1, then 13, 14, 9, 5 and an unused 0.
    Value value = static_cast<Value>(category) << kCategoryShift;
    for (int i = 0; i < 5; ++i)
        value |= static_cast<Value>(points[i]) << (16 - 4 * i);
    return value;
}

TexasHoldemEvaluator::Value TexasHoldemEvaluator::evaluate(const unsigned char* cards, int count) {
    std::array<int, kAce + 1> ofPoint{};
    std::array<std::uint32_t, kSuits> suitMask{};
    std::array<int, kSuits> ofSuit{};
    std::uint32_t all = 0;
    for (int i = 0; i < count; ++i) {
        // The point indexes ofPoint unchecked, so it must not exceed 14.
        const int point = pointOf(cards[i]);
        const int suit = suitOf(cards[i]) % kSuits;
        ++ofPoint[point];
        ++ofSuit[suit];
        suitMask[suit] |= 1u << point;
        all |= 1u << point;
    }
    int points[5] = {};
    for (int suit = 0; suit < kSuits; ++suit) {
        if (ofSuit[suit] < 5)
            continue;
        // The run is sought within the suit's own mask: seven cards can hold a straight and a
        // flush made of different cards, which is no straight flush.
        if (const int top = straightTop(suitMask[suit])) {
            points[0] = top;
            return make(StraightFlush, points);
        }
    }
    int quads = 0, trips = 0, secondTrips = 0, pair = 0, secondPair = 0;
    // Going from the ace down makes the first group of each size the highest. A third pair is not
    // recorded but stays in `all`, where it can still be the kicker: K-K-9-9-4-4-2 is kings and
    // nines with a 4.
    for (int point = kAce; point >= 2; --point) {
        const int n = ofPoint[point];
        if (n == 4 && !quads)
            quads = point;
        else if (n == 3 && !trips)
            trips = point;
        else if (n == 3 && !secondTrips)
            secondTrips = point;
        else if (n == 2 && !pair)
            pair = point;
        else if (n == 2 && !secondPair)
            secondPair = point;
    }
    if (quads) {
        points[0] = quads;
        highestPoints(all & ~(1u << quads), 1, points, 1);
        return make(FourOfAKind, points);
    }
    // Two sets of three also make a full house: 9-9-9-5-5-5-K is nines over fives. Seven cards
    // cannot hold a second three and a pair as well, so at most one of the two is nonzero.
    const int fullPair = std::max(secondTrips, pair);
    if (trips && fullPair) {
        points[0] = trips;
        points[1] = fullPair;
        return make(FullHouse, points);
    }
    for (int suit = 0; suit < kSuits; ++suit) {
        if (ofSuit[suit] < 5)
            continue;
        // Six or seven cards of the suit are cut to the best five.
        highestPoints(suitMask[suit], 5, points, 0);
        return make(Flush, points);
    }
    if (const int top = straightTop(all)) {
        points[0] = top;
        return make(Straight, points);
    }
    if (trips) {
        points[0] = trips;
        highestPoints(all & ~(1u << trips), 2, points, 1);
        return make(ThreeOfAKind, points);
    }
    if (pair && secondPair) {
        points[0] = pair;
        points[1] = secondPair;
        highestPoints(all & ~(1u << pair) & ~(1u << secondPair), 1, points, 2);
        return make(TwoPair, points);
    }
    if (pair) {
        points[0] = pair;
        highestPoints(all & ~(1u << pair), 3, points, 1);
        return make(OnePair, points);
    }
    highestPoints(all, 5, points, 0);
    return make(HighCard, points);
}

TexasHoldemEvaluator::Value TexasHoldemEvaluator::evaluateFive(const unsigned char* cards) {
    // Points grouped by how often they occur, larger groups first, higher points first.
    std::array<std::pair<int, int>, 5> groups{};
    int groupCount = 0;
    std::array<int, 5> sorted{};
    for (int i = 0; i < 5; ++i)
        sorted[i] = pointOf(cards[i]);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int i = 0; i < 5; ++i) {
        if (groupCount > 0 && groups[groupCount - 1].second == sorted[i])
            ++groups[groupCount - 1].first;
        else
            groups[groupCount++] = {1, sorted[i]};
    }
    // The sort must be stable so that groups of equal size keep their falling order: A-8-8-8-2
    // becomes 8, A, 2.
    std::stable_sort(groups.begin(), groups.begin() + groupCount,
                     [](const auto& x, const auto& y) { return x.first > y.first; });

    bool flush = true;
    for (int i = 1; i < 5; ++i)
        flush = flush && suitOf(cards[i]) == suitOf(cards[0]);
    int straight = 0;
    // Five different points spanning four are a run. With an ace on top and a five next, the other
    // three can only be 4-3-2.
    if (groupCount == 5) {
        if (sorted[0] - sorted[4] == 4)
            straight = sorted[0];
        else if (sorted[0] == kAce && sorted[1] == 5)
            straight = 5;
    }

    int points[5] = {};
    if (straight) {
        points[0] = straight;
        return make(flush ? StraightFlush : Straight, points);
    }
    for (int i = 0; i < groupCount; ++i)
        points[i] = groups[i].second;
    if (flush)
        return make(Flush, {sorted[0], sorted[1], sorted[2], sorted[3], sorted[4]});
    // One point fills at most four of five cards, so groups[1] exists in the cases that read it.
    switch (groups[0].first) {
    case 4: return make(FourOfAKind, points);
    case 3: return make(groups[1].first == 2 ? FullHouse : ThreeOfAKind, points);
    case 2: return make(groups[1].first == 2 ? TwoPair : OnePair, points);
    default: return make(HighCard, points);
    }
}

} // namespace server
