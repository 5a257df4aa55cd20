/*
 * Classifies a five-card hand from one tally of cards per point plus a look at the suits. rank
 * tests from the best hand down, so the first class that fits wins; straightHigh and byGroups read
 * the same tally, isFlush the cards. A card byte holds its suit in the high four bits and its
 * point in the low four, with the jack at 11 and the ace at 14.
 */
#include "server/games/videopoker/VideoPokerHand.h"

#include <algorithm>
#include <functional>

namespace server {

namespace {

constexpr unsigned kJack = 11;
constexpr unsigned kAce = 14;

unsigned pointOf(unsigned char card) { return card & 0x0F; }

unsigned suitOf(unsigned char card) { return card >> 4; }

} // namespace

VideoPokerHand::Rank VideoPokerHand::rank(const Cards& cards) {
    std::array<int, 15> counts{};
    // A low nibble of 15 is counted as 14, which keeps the index inside the 15 slots.
    for (unsigned char card : cards)
        ++counts[std::min(pointOf(card), kAce)];
    const unsigned high = straightHigh(counts);
    const bool flush = isFlush(cards);
    if (high != 0 && flush)
        return high == kAce ? Rank::RoyalFlush : Rank::StraightFlush;
    const Rank groups = byGroups(counts);
    if (groups == Rank::FourOfAKind || groups == Rank::FullHouse)
        return groups;
    if (flush)
        return Rank::Flush;
    if (high != 0)
        return Rank::Straight;
    return groups;
}

bool VideoPokerHand::isFlush(const Cards& cards) {
    return std::all_of(cards.begin(), cards.end(),
                       [&](unsigned char card) { return suitOf(card) == suitOf(cards.front()); });
}

unsigned VideoPokerHand::straightHigh(const std::array<int, 15>& counts) {
    // At high 5 the points run 5, 4, 3, 2, 1, and the 1 is read from the ace's slot. Stopping
    // there also keeps the unsigned high - 5 from wrapping.
    for (unsigned high = kAce; high >= 5; --high) {
        bool run = true;
        for (unsigned point = high; point > high - 5; --point) {
            const unsigned counted = point == 1 ? kAce : point;
            run = run && counts[counted] == 1;
        }
        if (run)
            return high;
    }
    return 0;
}

VideoPokerHand::Rank VideoPokerHand::byGroups(const std::array<int, 15>& counts) {
    // Sorting loses the points, so it works on a copy: 9-9-9-4-4 gives 3, 2, 0 and a full house,
    // while counts still tells a pair of jacks from a pair of tens.
    std::array<int, 15> sizes = counts;
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    if (sizes[0] >= 4)
        return Rank::FourOfAKind;
    if (sizes[0] == 3)
        return sizes[1] == 2 ? Rank::FullHouse : Rank::ThreeOfAKind;
    if (sizes[0] == 2 && sizes[1] == 2)
        return Rank::TwoPair;
    if (sizes[0] != 2)
        return Rank::Nothing;
    for (unsigned point = kJack; point <= kAce; ++point) {
        if (counts[point] == 2)
            return Rank::JacksOrBetter;
    }
    return Rank::LowPair;
}

std::uint32_t VideoPokerHand::typeCode(Rank rank) {
    switch (rank) {
    case Rank::Nothing: return 1;
    case Rank::LowPair:
    case Rank::JacksOrBetter: return 2;
    case Rank::TwoPair: return 3;
    case Rank::ThreeOfAKind: return 4;
    case Rank::Straight: return 5;
    case Rank::Flush: return 6;
    case Rank::FullHouse: return 7;
    case Rank::FourOfAKind: return 8;
    case Rank::StraightFlush: return 9;
    case Rank::RoyalFlush: return 11;
    }
    return 0;
}

} // namespace server
