#pragma once

#include <cstdint>

namespace server {

// The value of the best five-card poker hand among five to seven cards, for deciding who wins:
// a higher value is a better hand, equal values tie. Card bytes as dealt (high nibble the suit
// 1..4, low nibble the point 2..14). The ace plays high, and low in the straight A-2-3-4-5.
class TexasHoldemEvaluator {
public:
    enum Category : std::uint32_t {
        HighCard = 0,
        OnePair,
        TwoPair,
        ThreeOfAKind,
        Straight,
        Flush,
        FullHouse,
        FourOfAKind,
        StraightFlush,
    };

    // The category in the top bits, then up to five deciding points, four bits each.
    using Value = std::uint32_t;

    static Value evaluate(const unsigned char* cards, int count);
    // Exactly five cards, by sorting and counting: the slow, plain reading the fast one is
    // checked against.
    static Value evaluateFive(const unsigned char* cards);

    static Category category(Value value) { return static_cast<Category>(value >> kCategoryShift); }

private:
    static constexpr int kCategoryShift = 20;
    static Value make(Category category, const int (&points)[5]);
};

} // namespace server
