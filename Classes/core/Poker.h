#pragma once

// The card byte shared by the card games: high nibble the suit, low nibble the point.
class Poker {
public:
    enum Suit : unsigned char { Diamond = 1, Club = 2, Heart = 3, Spade = 4 };
    enum Point : unsigned char {
        Two = 2,
        Three,
        Four,
        Five,
        Six,
        Seven,
        Eight,
        Nine,
        Ten,
        Jack,
        Queen,
        King,
        Ace,
        JokerPoint
    };

    static constexpr unsigned char SmallJoker = 0x5F;
    static constexpr unsigned char BigJoker = 0x6F;

    static Point getPoint(unsigned char card) { return static_cast<Point>(card & 0x0F); }
    static Suit getSuit(unsigned char card) { return static_cast<Suit>(card >> 4); }

    static bool valid(unsigned char card);
    // True for an empty hand.
    static bool valid(const unsigned char* cards, int count);
};
