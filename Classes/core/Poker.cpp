/*
 * Accepts a card byte that is one of the two jokers, or has a suit from 1 to 4 and a point from 2
 * to 14.
 */
#include "core/Poker.h"

bool Poker::valid(unsigned char card) {
    if (card == SmallJoker || card == BigJoker)
        return true;
    const Suit suit = getSuit(card);
    const Point point = getPoint(card);
    // 0x1E, the ace of diamonds, passes; 0x1F has point 15 and fails.
    return suit >= Diamond && suit <= Spade && point >= Two && point <= Ace;
}

bool Poker::valid(const unsigned char* cards, int count) {
    for (int i = 0; i < count; ++i) {
        if (!valid(cards[i]))
            return false;
    }
    return true;
}
