/*
 * Checks how Poker splits a card byte into suit and point, and which bytes it accepts as cards,
 * singly or as a hand.
 */
#include "core/Poker.h"

#include <gtest/gtest.h>

namespace {

TEST(Poker, DecodesSuitAndPoint) {
    EXPECT_EQ(Poker::getSuit(0x3C), Poker::Heart);
    EXPECT_EQ(Poker::getPoint(0x3C), Poker::Queen);
    EXPECT_EQ(Poker::getSuit(0x4E), Poker::Spade);
    EXPECT_EQ(Poker::getPoint(0x4E), Poker::Ace);
}

TEST(Poker, ValidCards) {
    // Suits 1 to 4 in the high half take points 2 to 0xE in the low half. 0x5F and 0x6F are
    // accepted besides those, but 0x4F is not.
    const struct {
        unsigned char card;
        bool valid;
    } cases[] = {
        {0x12, true},  {0x1E, true},  {0x4E, true},  {0x3A, true},  {0x5F, true},
        {0x6F, true},  {0x11, false}, {0x1F, false}, {0x10, false}, {0x02, false},
        {0x51, false}, {0x4F, false}, {0x7F, false}, {0x00, false}, {0xFF, false},
    };
    for (const auto& c : cases) {
        // The cast makes the stream print a number; an unsigned char would appear as a character.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.card));
        EXPECT_EQ(Poker::valid(c.card), c.valid);
    }
}

TEST(Poker, ValidHandNeedsEveryCardValid) {
    const unsigned char hand[] = {0x12, 0x5F, 0x1F};
    EXPECT_TRUE(Poker::valid(hand, 0));
    // A count of 2 stops before the invalid 0x1F, and a count of 0 is valid.
    EXPECT_TRUE(Poker::valid(hand, 2));
    EXPECT_FALSE(Poker::valid(hand, 3));
}

} // namespace
