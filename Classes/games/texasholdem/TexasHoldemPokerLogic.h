#pragma once

#include "core/Poker.h"

// Names a Texas Hold'em hand for the room's headline and orders two seven-card hands. The
// server decides who wins; these are labels only, and they keep the table's established
// readings: no low-ace straight outside a straight flush, only the first five cards of a suit
// judged for a straight flush, and a flush total that leaves out the first flush card.
//
// Every function works on the caller's array. The tests that sort do so in place with a stable
// sort and leave the array so: GetType relies on the order one test leaves for the next.
class TexasHoldemPokerLogic {
public:
    enum Type : int {
        NotAHand = 0,
        HighCard = 1,
        Pair = 2,
        TwoPair = 3,
        ThreeOfAKind = 4,
        Straight = 5,
        Flush = 6,
        FullHouse = 7,
        FourOfAKind = 8,
        StraightFlush = 9,
        RoyalFlush = 10,
    };

    static constexpr int kHandSize = 7;

    // The strings key of a type's name; null for NotAHand and codes outside the table.
    static const char* typeKey(int type);

    static int ValidAndNoJoker(const unsigned char* cards, int n);
    // The point of the first run of `num` equal points in the array's order, skipping cards of
    // point `except` (0: none) after the first card; 0 when there is none.
    static int GetSameCardPointByNumExceptPoint(const unsigned char* cards, int n, int num, Poker::Point except);

    static int IsPair(unsigned char* cards, int n);
    // Expects the cards in point order, as the tests before it in GetType leave them.
    static int IsTwoPair(unsigned char* cards, int n);
    static int IsThreeOfAKind(unsigned char* cards, int n);
    static int IsFourOfAKind(unsigned char* cards, int n);
    static int IsFullHouse(unsigned char* cards, int n);
    static int IsFlush(unsigned char* cards, int n);
    static int GetStraightTotalPoint(unsigned char* cards, int n);
    static int IsStraight(unsigned char* cards, int n);
    static int GetFlushTotalPoint(unsigned char* cards, int n);
    static int IsStraightFlush(unsigned char* cards, int n);
    static int IsRoyalFlush(unsigned char* cards, int n);

    // Five community cards followed by the two hole cards.
    static int GetType(unsigned char* cards, int n);
    // 1 when `a` is the better hand, -1 when `b` is, 0 when they tie; reorders both.
    static int CompareCards(unsigned char (&a)[kHandSize], unsigned char (&b)[kHandSize]);

private:
    static void sortByPoint(unsigned char* cards, int n);
    static void sortBySuit(unsigned char* cards, int n);
    // The first five cards of one suit in the array's order, after the sort by suit; false
    // when no suit reaches five.
    static bool firstFiveOfASuit(unsigned char* cards, int n, unsigned char (&five)[5]);
    static int compareEqualTypes(int type, unsigned char* a, unsigned char* b);
};
