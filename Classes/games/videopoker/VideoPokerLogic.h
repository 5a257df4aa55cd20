#pragma once

#include <cstdint>
#include <vector>

// Names and locates the combination in a five-card video poker hand, for display only: the
// server decides every outcome. Jokers are not wild here; a hand holding one is not evaluable.
// The tests reorder the cards by point, and positions are indices into that sorted order.
class VideoPokerLogic {
public:
    enum Type : std::int32_t {
        Unknown = 0,
        Single = 1,
        Pair = 2,
        TwoPair = 3,
        ThreeOfAKind = 4,
        Straight = 5,
        Flush = 6,
        FullHouse = 7,
        FourOfAKind = 8,
        StraightFlush = 9,
        FiveOfAKind = 10,
        RoyalFlush = 11,
    };

    using Positions = std::vector<unsigned char>;

    static constexpr int kHandSize = 5;

    // The strings key of a type's name; "vp_unknow" for a code outside the table.
    static const char* typeKey(std::int32_t type);

    static bool ValidAndNoJoker(const unsigned char* cards, int n);
    // Stable for equal points; leaves a hand of any other size as it is.
    static void SortByPoint(unsigned char* cards, int n);

    static Type GetType(unsigned char* cards, int n, Positions& positions);
    static Type GetType(unsigned char* cards, int n);

    static bool IsPair(unsigned char* cards, int n, Positions& positions);
    static bool IsTwoPair(unsigned char* cards, int n, Positions& positions);
    static bool IsThreeOfAKind(unsigned char* cards, int n, Positions& positions);
    static bool IsStraight(unsigned char* cards, int n, Positions& positions);
    static bool IsFlush(unsigned char* cards, int n, Positions& positions);
    static bool IsFullHouse(unsigned char* cards, int n, Positions& positions);
    static bool IsFourOfAKind(unsigned char* cards, int n, Positions& positions);
    static bool IsStraightFlush(unsigned char* cards, int n, Positions& positions);
    static bool IsFiveOfAKind(unsigned char* cards, int n, Positions& positions);
    static bool IsRoyalFlush(unsigned char* cards, int n, Positions& positions);

    static bool IsPair(unsigned char* cards, int n);
    static bool IsTwoPair(unsigned char* cards, int n);
    static bool IsThreeOfAKind(unsigned char* cards, int n);
    static bool IsStraight(unsigned char* cards, int n);
    static bool IsFlush(unsigned char* cards, int n);
    static bool IsFullHouse(unsigned char* cards, int n);
    static bool IsFourOfAKind(unsigned char* cards, int n);
    static bool IsStraightFlush(unsigned char* cards, int n);
    static bool IsFiveOfAKind(unsigned char* cards, int n);
    static bool IsRoyalFlush(unsigned char* cards, int n);

    // The bet limits of a room level, minBet a tenth of maxBet; returns roomLevel - 1.
    static int GetBetSize(int roomLevel, std::uint32_t& maxBet, std::uint32_t& minBet);
};
