/*
 * Checks the rules of video poker without a server: how five cards are ranked, what each rank
 * pays, when the jackpot is won, and how decks are made. Cards go through the ranking first, and
 * the rank then gives both the type code and the pay, so one table of cases covers the whole path.
 * The deck tests compare a shuffled source with a scripted one; both must hand out full decks,
 * whatever their order.
 */
#include "server/games/videopoker/VideoPokerHand.h"
#include "server/games/ScriptedDeckSource.h"
#include "server/games/SecureDeckSource.h"
#include "server/games/videopoker/VideoPokerPayTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using server::VideoPokerHand;
using server::VideoPokerPayTable;
using Rank = VideoPokerHand::Rank;

// Card bytes: suit 1 diamond, 2 club, 3 heart, 4 spade in the high nibble; point 2..14 below.
TEST(VideoPokerPayTable, EveryHandClassGetsItsTypeCodeAndMultiple) {
    // Rank is finer than the type code: jacks or better and a low pair both have code 2, and only
    // the multiple, 1 or 0, tells them apart. The cards are often unsorted, since a rank must not
    // depend on their order.
    const struct {
        VideoPokerHand::Cards cards;
        Rank rank;
        std::uint32_t type;
        std::int64_t multiple;
        const char* hand;
    } cases[] = {
        {{0x4A, 0x4B, 0x4C, 0x4D, 0x4E}, Rank::RoyalFlush, 11, 250, "royal flush"},
        {{0x4E, 0x4C, 0x4A, 0x4D, 0x4B}, Rank::RoyalFlush, 11, 250, "royal flush in any order"},
        {{0x19, 0x1A, 0x1B, 0x1C, 0x1D}, Rank::StraightFlush, 9, 50, "king-high straight flush"},
        {{0x2E, 0x22, 0x23, 0x24, 0x25}, Rank::StraightFlush, 9, 50, "five-high straight flush, ace low"},
        {{0x17, 0x27, 0x37, 0x47, 0x2D}, Rank::FourOfAKind, 8, 25, "four sevens"},
        {{0x13, 0x23, 0x33, 0x48, 0x28}, Rank::FullHouse, 7, 9, "threes full of eights"},
        {{0x12, 0x17, 0x19, 0x1B, 0x1E}, Rank::Flush, 6, 6, "flush"},
        {{0x1A, 0x2B, 0x3C, 0x4D, 0x1E}, Rank::Straight, 5, 4, "ace-high straight"},
        {{0x1E, 0x22, 0x33, 0x44, 0x15}, Rank::Straight, 5, 4, "five-high straight, ace low"},
        {{0x16, 0x27, 0x38, 0x49, 0x1A}, Rank::Straight, 5, 4, "ten-high straight"},
        {{0x1C, 0x2D, 0x3E, 0x42, 0x13}, Rank::Nothing, 1, 0, "queen to three does not wrap round"},
        {{0x19, 0x29, 0x39, 0x42, 0x1D}, Rank::ThreeOfAKind, 4, 3, "three nines"},
        {{0x13, 0x23, 0x1D, 0x28, 0x38}, Rank::TwoPair, 3, 2, "threes and eights"},
        {{0x1B, 0x2B, 0x33, 0x45, 0x17}, Rank::JacksOrBetter, 2, 1, "pair of jacks"},
        {{0x1E, 0x2E, 0x33, 0x45, 0x17}, Rank::JacksOrBetter, 2, 1, "pair of aces"},
        {{0x1A, 0x2A, 0x3E, 0x4D, 0x1C}, Rank::LowPair, 2, 0, "pair of tens pays nothing"},
        {{0x12, 0x22, 0x33, 0x45, 0x17}, Rank::LowPair, 2, 0, "pair of twos"},
        {{0x12, 0x24, 0x36, 0x48, 0x1A}, Rank::Nothing, 1, 0, "nothing"},
        {{0x12, 0x13, 0x14, 0x15, 0x27}, Rank::Nothing, 1, 0, "four to a flush and a straight"},
    };
    for (const auto& c : cases) {
        const Rank rank = VideoPokerHand::rank(c.cards);
        EXPECT_EQ(rank, c.rank) << c.hand;
        EXPECT_EQ(VideoPokerHand::typeCode(rank), c.type) << c.hand;
        EXPECT_EQ(VideoPokerPayTable::multiple(rank), c.multiple) << c.hand;
        // The bet of 400 is below the maximum of 2000, so even the royal flush pays by the table:
        // 250 * 400 = 100000, not the 1600000 in the jackpot.
        EXPECT_EQ(VideoPokerPayTable::payout(rank, 400, 2000, 1'600'000), c.multiple * 400) << c.hand;
    }
}

TEST(VideoPokerPayTable, OnlyARoyalFlushAtTheMaximumBetWinsTheJackpot) {
    EXPECT_EQ(VideoPokerPayTable::jackpotSeed(2000), 1'600'000) << "800 times the maximum bet";
    EXPECT_EQ(VideoPokerPayTable::payout(Rank::RoyalFlush, 2000, 2000, 1'650'000), 1'650'000);
    // A bet of 1800 misses the maximum, so the jackpot is ignored and the pay is 450000.
    EXPECT_EQ(VideoPokerPayTable::payout(Rank::RoyalFlush, 1800, 2000, 1'650'000), 250 * 1800);
    EXPECT_EQ(VideoPokerPayTable::payout(Rank::StraightFlush, 2000, 2000, 1'650'000), 50 * 2000);
    EXPECT_TRUE(VideoPokerPayTable::winsJackpot(Rank::RoyalFlush, 2000, 2000));
    EXPECT_FALSE(VideoPokerPayTable::winsJackpot(Rank::StraightFlush, 2000, 2000));
    // One percent of the bet goes into the jackpot.
    EXPECT_EQ(VideoPokerPayTable::jackpotShare(2000), 20);
}

// Sets ignore the order. In a deck of the usual length a repeated card also shows, because another
// one must then be missing.
bool isFullDeck(const server::DeckSource::Deck& deck) {
    const std::set<unsigned char> distinct(deck.begin(), deck.end());
    const server::DeckSource::Deck ordered = server::DeckSource::ordered();
    return distinct == std::set<unsigned char>(ordered.begin(), ordered.end());
}

TEST(DeckSources, TheSecureSourceShufflesAFullDeckAnewEachTime) {
    server::SecureDeckSource source;
    const server::DeckSource::Deck first = source.next();
    const server::DeckSource::Deck second = source.next();
    EXPECT_TRUE(isFullDeck(first));
    EXPECT_TRUE(isFullDeck(second));
    // Even shuffles of 52 cards would agree by chance once in 52 factorial, so these comparisons
    // do not fail at random.
    EXPECT_NE(first, second);
    EXPECT_NE(first, server::DeckSource::ordered());
}

TEST(DeckSources, AScriptDealsItsCardsFirstThenTheRestInOrderAndStartsOver) {
    std::string error;
    // Two decks, one per line. Lower-case digits, the blank line between them and a carriage
    // return at the end are all accepted.
    auto script = server::ScriptedDeckSource::fromText("4e 4D 12\n\n13\r\n", error);
    ASSERT_TRUE(script) << error;
    const server::DeckSource::Deck first = script->next();
    EXPECT_TRUE(isFullDeck(first));
    EXPECT_EQ(first[0], 0x4E);
    EXPECT_EQ(first[1], 0x4D);
    EXPECT_EQ(first[2], 0x12);
    // The script used up 0x12, the two of diamonds, so the rest of the deck begins with the three.
    EXPECT_EQ(first[3], 0x13) << "then diamonds from the two, without the cards already dealt";
    EXPECT_EQ(script->next()[0], 0x13);
    // After the second deck the script is at its end, and the third call gives the first deck
    // again.
    EXPECT_EQ(script->next(), first);

    // Among these are a card given twice, a point of 15, a suit of 5, a hex prefix and a comma as
    // separator.
    for (const char* bad : {"", "1E 1E", "1F", "51", "0x1E", "1E,2E"}) {
        EXPECT_FALSE(server::ScriptedDeckSource::fromText(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
