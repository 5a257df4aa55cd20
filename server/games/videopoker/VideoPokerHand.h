#pragma once

#include <array>
#include <cstdint>

namespace server {

// The server's own classification of a final five-card hand, by the usual poker rules: the ace
// plays high (10-J-Q-K-A) and low (A-2-3-4-5) in straights; there are no wild cards.
class VideoPokerHand {
public:
    // Ordered by value. A pair is split because the pay table pays only jacks or better.
    enum class Rank {
        Nothing,
        LowPair,
        JacksOrBetter,
        TwoPair,
        ThreeOfAKind,
        Straight,
        Flush,
        FullHouse,
        FourOfAKind,
        StraightFlush,
        RoyalFlush,
    };
    using Cards = std::array<unsigned char, 5>;

    static Rank rank(const Cards& cards);
    // The hand type the client names in its result: any pair is one pair (2), a royal flush 11.
    static std::uint32_t typeCode(Rank rank);

private:
    static bool isFlush(const Cards& cards);
    // The highest point of a straight (5 for A-2-3-4-5); 0 when the points make none.
    static unsigned straightHigh(const std::array<int, 15>& counts);
    static Rank byGroups(const std::array<int, 15>& counts);
};

} // namespace server
