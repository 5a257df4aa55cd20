/*
 * Pins down the poker rules from single hands up to whole games. The evaluator is checked against
 * a brute-force search and a ladder of ranked hands, and pot splitting against sums worked by
 * hand. The hand tests then drive the state machine through blinds, raises, all-ins, time-outs and
 * leavers: act until nobody is left to act, call nextStreet, and settle once the hand is over.
 * Finally bots play complete hands through that same cycle while the chips are counted after each
 * one.
 */
#include "server/games/texasholdem/TexasHoldemBot.h"
#include "server/games/texasholdem/TexasHoldemEvaluator.h"
#include "server/games/texasholdem/TexasHoldemHand.h"
#include "server/games/texasholdem/TexasHoldemPots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

namespace server {
namespace {

using Hand = TexasHoldemHand;
using Eval = TexasHoldemEvaluator;
using Move = Hand::Move;
using Street = Hand::Street;

// A card is one byte with the suit in the high half and the point in the low half, so S | A is
// 0x4E. The ace is stored as 14, above the king.
constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
constexpr unsigned char J = 11, Q = 12, K = 13, A = 14;

// Four suits of thirteen points fill the 52 places, from 0x12 up to 0x4E.
Hand::Deck orderedDeck() {
    Hand::Deck deck{};
    int i = 0;
    for (int suit = 1; suit <= 4; ++suit)
        for (int point = 2; point <= A; ++point)
            deck[i++] = static_cast<unsigned char>(suit << 4 | point);
    return deck;
}

// The given cards first, then the rest of the ordered deck.
Hand::Deck deckOf(std::vector<unsigned char> first) {
    // The first cards must be valid and all different. Each is left out of the rest exactly once,
    // which makes the total come to 52; a repeated card would push the copy past the end of the
    // deck.
    Hand::Deck deck{};
    std::copy(first.begin(), first.end(), deck.begin());
    std::size_t at = first.size();
    for (unsigned char card : orderedDeck())
        if (std::find(first.begin(), first.end(), card) == first.end())
            deck[at++] = card;
    return deck;
}

// Leaving out each pair of the seven cards once, with skipB always above skipA, gives the 21
// possible five-card hands. A higher value is a better hand, so the maximum is the answer the fast
// evaluator has to match.
Eval::Value bestOfTwentyOne(const unsigned char (&cards)[7]) {
    Eval::Value best = 0;
    for (int skipA = 0; skipA < 7; ++skipA)
        for (int skipB = skipA + 1; skipB < 7; ++skipB) {
            unsigned char five[5];
            int n = 0;
            for (int i = 0; i < 7; ++i)
                if (i != skipA && i != skipB)
                    five[n++] = cards[i];
            best = std::max(best, Eval::evaluateFive(five));
        }
    return best;
}

TEST(TexasHoldemEvaluator, AgreesWithTheBestOfTheTwentyOneFiveCardHands) {
    // The fixed seed deals the same hands on each run with a given standard library, so a reported
    // hand number can be reproduced.
    std::mt19937 random(20261224);
    Hand::Deck deck = orderedDeck();
    std::map<Eval::Category, int> seen;
    for (int hand = 0; hand < 100000; ++hand) {
        // Only the first seven places are shuffled, each drawing from itself and the places after
        // it. Swapping keeps the deck a full set of 52, so it needs no reset between hands.
        for (int i = 0; i < 7; ++i)
            std::swap(deck[i], deck[std::uniform_int_distribution<int>(i, 51)(random)]);
        unsigned char cards[7];
        std::copy(deck.begin(), deck.begin() + 7, cards);
        const Eval::Value fast = Eval::evaluate(cards, 7);
        ASSERT_EQ(fast, bestOfTwentyOne(cards)) << "hand " << hand;
        ++seen[Eval::category(fast)];
    }
    // The rarest category, the straight flush, turns up in about 31 of 100000 seven-card hands, so
    // a run of this length can be expected to meet all nine.
    EXPECT_EQ(seen.size(), 9u) << "every category came up";
}

TEST(TexasHoldemEvaluator, RanksTheHandsOfTheRules) {
    const auto value = [](std::vector<unsigned char> cards) {
        return Eval::evaluate(cards.data(), static_cast<int>(cards.size()));
    };
    // Each hand beats the one after it.
    const std::vector<std::vector<unsigned char>> ladder = {
        {S | A, S | K, S | Q, S | J, S | 10, H | 2, D | 3}, // royal flush
        {H | 5, H | 4, H | 3, H | 2, H | A, S | K, D | K},  // five-high straight flush
        {D | 9, C | 9, H | 9, S | 9, D | 2, C | 3, H | 4},
        {D | K, C | K, H | K, D | 9, C | 9, H | 9, S | 2}, // kings full of nines
        {D | K, C | K, H | K, D | 8, C | 8, H | 2, S | 3},
        {D | A, D | J, D | 9, D | 6, D | 3, C | K, H | Q}, // ace-high flush
        {D | K, D | J, D | 9, D | 6, D | 3, C | A, H | Q},
        {D | 6, C | 5, H | 4, S | 3, D | 2, C | K, H | K}, // six-high straight
        {D | A, C | 2, H | 3, S | 4, D | 5, C | K, H | K}, // the wheel
        {D | 7, C | 7, H | 7, S | A, D | K, C | 2, H | 3},
        {D | K, C | K, H | Q, S | Q, D | 7, C | 7, H | 2}, // three pairs: the seven is the kicker
        {D | K, C | K, H | Q, S | Q, D | 6, C | 6, H | 2},
        {D | 8, C | 8, H | A, S | K, D | 9, C | 2, H | 3},
        {D | 8, C | 8, H | A, S | K, D | 7, C | 2, H | 3},
        {D | A, C | Q, H | 10, S | 8, D | 6, C | 4, H | 3},
    };
    // Comparing neighbours is enough to order the whole ladder, and a tie fails as well. Several
    // neighbours differ in one rule only: the king-high flush holds an ace of another suit, which
    // must not lift it above the ace-high flush.
    for (std::size_t i = 1; i < ladder.size(); ++i)
        EXPECT_GT(value(ladder[i - 1]), value(ladder[i])) << "rung " << i;
    // Both hands play A, Q, 10, 8, 6. Their suits and their two lowest cards differ, and neither
    // may change the value.
    EXPECT_EQ(value({D | A, C | Q, H | 10, S | 8, D | 6, C | 3, H | 2}),
              value({S | A, H | Q, D | 10, C | 8, S | 6, H | 4, D | 2}))
        << "only the best five count";
}

TEST(TexasHoldemPots, SplitsByEligibilityAndGivesOddChipsFromTheButtonsLeft) {
    using Pots = TexasHoldemPots;
    // Three all-ins of different sizes and a caller who folded later.
    const auto pots = Pots::build({{5, 100, false}, {4, 300, false}, {3, 700, false}, {2, 700, false}, {1, 50, true}});
    // Each all-in size closes a layer. The first takes 100 from four seats plus the folder's 50,
    // which is 450; the second takes 200 from three seats, 600; the last takes 400 from two, 800.
    // The folded chips stay in the pot, but seat 1 is eligible for nothing and opens no layer of
    // its own.
    ASSERT_EQ(pots.size(), 3u);
    EXPECT_EQ(pots[0].amount, 450);
    EXPECT_EQ(pots[0].eligible, (std::vector<std::int32_t>{5, 4, 3, 2}));
    EXPECT_EQ(pots[1].amount, 600);
    EXPECT_EQ(pots[1].eligible, (std::vector<std::int32_t>{4, 3, 2}));
    EXPECT_EQ(pots[2].amount, 800);
    EXPECT_EQ(pots[2].eligible, (std::vector<std::int32_t>{3, 2}));

    // The short stack wins the main pot, the next two tie for the rest.
    const auto shares = Pots::award(pots, {{5, 900}, {4, 100}, {3, 500}, {2, 500}}, {3, 2, 1, 5, 4});
    // Seat 5 has the best value but is eligible only for the first pot. Seats 3 and 2 tie for the
    // other two, 600 + 800 = 1400, and take 700 each.
    EXPECT_EQ(shares.at(5).chips, 450);
    EXPECT_EQ(shares.at(5).pots, std::vector<int>{0});
    EXPECT_EQ(shares.at(3).chips, 700);
    EXPECT_EQ(shares.at(2).chips, 700);
    EXPECT_EQ(shares.at(3).pots, (std::vector<int>{1, 2}));
    // A seat that wins nothing is absent from the result, not listed with zero chips.
    EXPECT_FALSE(shares.contains(4));

    // 25 between two: the odd chip goes to the first winner from the button's left.
    const auto odd = Pots::award({{25, {1, 4}}}, {{1, 7}, {4, 7}}, {4, 3, 1});
    // The last argument lists the seats from the button's left. Seat 4 comes first there, so it
    // gets the odd chip although seat 1 comes first in the pot.
    EXPECT_EQ(odd.at(4).chips, 13);
    EXPECT_EQ(odd.at(1).chips, 12);
    const auto three = Pots::award({{101, {1, 2, 3}}}, {{1, 7}, {2, 7}, {3, 7}}, {2, 3, 1});
    // 101 split three ways is 33 each with 2 left over, and these go one apiece to seats 2 and 3,
    // the first two in the order.
    EXPECT_EQ(three.at(2).chips + three.at(3).chips + three.at(1).chips, 101);
    EXPECT_EQ(three.at(2).chips, 34);
    EXPECT_EQ(three.at(3).chips, 34);
    EXPECT_EQ(three.at(1).chips, 33);
}

// A table of three at blinds 10/20: seats 5 (button), 4 (small blind), 3 (big blind).
class TexasHoldemHandTest : public ::testing::Test {
protected:
    // The stacks are given in the order seats 4, 3, 5, which is also the order of play from the
    // button's left. Play runs towards lower seat numbers.
    static Hand threeHanded(std::int64_t stack4 = 1000, std::int64_t stack3 = 1000, std::int64_t stack5 = 1000,
                            const Hand::Deck& deck = orderedDeck()) {
        return Hand({{3, stack3}, {4, stack4}, {5, stack5}}, 5, 10, 20, deck);
    }
    // The chips are what the seat adds now, not the total it raises to; zero without a fold is a
    // check. A failed ASSERT leaves only this helper, and the calling test goes on.
    static void play(Hand& hand, std::int32_t seat, bool fold, std::int64_t chips) {
        ASSERT_EQ(hand.actor(), seat);
        ASSERT_TRUE(hand.act(seat, fold, chips)) << "seat " << seat << " chips " << chips;
    }
    static std::int64_t stack(const Hand& hand, std::int32_t seat) { return hand.player(seat)->stack; }
};

TEST_F(TexasHoldemHandTest, TheBlindsFollowTheButtonAndTheBigBlindHasTheOption) {
    Hand hand = threeHanded();
    EXPECT_EQ(hand.seatsInOrder(), (std::vector<std::int32_t>{4, 3, 5}));
    EXPECT_EQ(hand.smallBlindSeat(), 4);
    EXPECT_EQ(hand.bigBlindSeat(), 3);
    EXPECT_EQ(stack(hand, 4), 990);
    EXPECT_EQ(stack(hand, 3), 980);
    EXPECT_EQ(hand.actor(), 5) << "the button acts first three-handed";
    // The button calls 20 and the small blind adds 10 to its 10. All bets are then level, yet the
    // round stays open because the big blind has not acted by choice.
    play(hand, 5, false, 20);
    play(hand, 4, false, 10);
    EXPECT_EQ(hand.actor(), 3);
    // Adding 10 would make 30, while the minimum is 40. A refused action leaves the turn where it
    // was, so the check below is still seat 3's.
    EXPECT_FALSE(hand.act(3, false, 10)) << "less than the minimum raise";
    play(hand, 3, false, 0);
    EXPECT_TRUE(hand.bettingDone());
    EXPECT_EQ(hand.nextStreet().size(), 3u);
    EXPECT_EQ(hand.actor(), 4) << "after the flop the button's left begins";
    EXPECT_EQ(hand.street(), Street::Flop);
}

TEST_F(TexasHoldemHandTest, HeadsUpTheButtonPostsTheSmallBlindAndActsFirstOnlyBeforeTheFlop) {
    Hand hand({{2, 500}, {0, 500}}, 2, 10, 20, orderedDeck());
    EXPECT_EQ(hand.smallBlindSeat(), 2);
    EXPECT_EQ(hand.bigBlindSeat(), 0);
    EXPECT_EQ(hand.actor(), 2);
    play(hand, 2, false, 10);
    play(hand, 0, false, 0);
    hand.nextStreet();
    // After the flop the order turns round: the big blind speaks first and the button last.
    EXPECT_EQ(hand.actor(), 0);
}

TEST_F(TexasHoldemHandTest, ARaiseMustAddTheLastFullRaise) {
    Hand hand = threeHanded();
    // The big blind counts as the first full raise, so the minimum is 20 + 20.
    EXPECT_EQ(hand.minRaiseTo(), 40);
    EXPECT_FALSE(hand.act(5, false, 30)) << "a raise to 30 adds only 10";
    play(hand, 5, false, 60); // raise to 60: the raise is 40
    // The raise from 20 to 60 added 40, so the next must reach at least 60 + 40.
    EXPECT_EQ(hand.minRaiseTo(), 100);
    // Seat 4 already has its blind of 10 in, so 80 more chips make 90.
    EXPECT_FALSE(hand.act(4, false, 80)) << "to 90 is 30 more, short of 40";
    play(hand, 4, false, 90); // to 100
    EXPECT_EQ(hand.minRaiseTo(), 140);
    // Seat 3 has 20 in and needs 80 more to call. Five chips are neither a call nor an all-in.
    EXPECT_FALSE(hand.act(3, false, 5)) << "below the call";
    EXPECT_FALSE(hand.act(5, false, 40)) << "out of turn";
    play(hand, 3, true, 0);
    // The button has 60 in, and 40 more match the 100, which closes the round.
    play(hand, 5, false, 40);
    EXPECT_TRUE(hand.bettingDone());
    hand.nextStreet();
    EXPECT_EQ(hand.minRaiseTo(), 20) << "a new round opens at the big blind";
    EXPECT_FALSE(hand.act(4, false, 10));
    play(hand, 4, false, 20);
}

TEST_F(TexasHoldemHandTest, AShortAllInDoesNotReopenTheBettingForThoseWhoActed) {
    // An all-in that adds a full raise reopens it: seat 4 holds only 70 behind its small blind.
    Hand full = threeHanded(80);
    play(full, 5, false, 40); // to 40
    play(full, 4, false, 70); // all in to 80: 40 more
    // The all-in went from 40 to 80, a full raise of 40, so the next minimum is 80 + 40.
    EXPECT_EQ(full.minRaiseTo(), 120);
    play(full, 3, false, 60);
    EXPECT_TRUE(full.mayRaise(5));
    // Seat 5 has 40 in, so 80 more chips reach exactly the minimum of 120.
    EXPECT_TRUE(full.act(5, false, 80)) << "the button may raise again";

    // On the flop seats 4 and 3 bet and call 100; the button's all-in of 130 adds only 30.
    Hand hand = threeHanded(1000, 1000, 150);
    play(hand, 5, false, 20);
    play(hand, 4, false, 10);
    play(hand, 3, false, 0);
    hand.nextStreet();
    play(hand, 4, false, 100);
    play(hand, 3, false, 100);
    play(hand, 5, false, 130);
    EXPECT_EQ(hand.currentBet(), 130);
    EXPECT_EQ(hand.actor(), 4);
    EXPECT_FALSE(hand.mayRaise(4));
    // With 100 already in, this would go to 330, well above a full raise over 130. It is refused
    // only because the all-in added 30 to a bet of 100 and seat 4 had already acted.
    EXPECT_FALSE(hand.act(4, false, 230)) << "no re-raise after a short all-in";
    EXPECT_EQ(hand.toCall(4), 30);
    play(hand, 4, false, 30);
    play(hand, 3, false, 30);
    EXPECT_TRUE(hand.bettingDone());
}

TEST_F(TexasHoldemHandTest, ThreeAllInsOfDifferentSizesMakeSidePotsAndAShowdown) {
    // Hole cards go 4, 3, 5, then 4, 3, 5: seat 5 gets aces, seat 3 kings, seat 4 queens.
    const Hand::Deck deck = deckOf({D | Q, D | K, D | A, C | Q, C | K, C | A, S | 2, S | 7, H | 9, C | 3, D | 5});
    Hand hand = threeHanded(300, 500, 100, deck);
    // The chips exclude the blinds already posted: seat 4 adds 290 to its 10 and seat 3 adds 480
    // to its 20.
    play(hand, 5, false, 100); // all in for 100
    play(hand, 4, false, 290); // all in for 300
    play(hand, 3, false, 480); // all in for 500
    EXPECT_TRUE(hand.bettingDone());
    // Nobody has chips left to bet, so the streets follow one another without any action. Four
    // steps lead through flop, turn and river to the showdown, and the bound ends the loop even if
    // the hand never does.
    for (int street = 0; street < 4 && !hand.over(); ++street)
        hand.nextStreet();
    ASSERT_EQ(hand.street(), Street::Showdown);
    EXPECT_EQ(hand.board().size(), 5u);
    const auto pots = hand.pots();
    ASSERT_EQ(pots.size(), 3u);
    // The layers are 3 x 100, 2 x 200 and 1 x 200. Only seat 3 put in more than 300, so the last
    // pot is its own money.
    EXPECT_EQ(pots[0].amount, 300);
    EXPECT_EQ(pots[1].amount, 400);
    EXPECT_EQ(pots[2].amount, 200) << "the uncalled part comes back";
    const auto results = hand.settle();
    std::map<std::int32_t, std::int64_t> won;
    for (const auto& result : results)
        won[result.seat] = result.won;
    EXPECT_EQ(won[5], 300);
    // The aces of seat 5 take only the first pot. Seat 3's kings beat the queens for 400 and get
    // the 200 back.
    EXPECT_EQ(won[3], 600);
    // Indexing the map creates missing entries, so seat 4 is looked up with contains and never by
    // index.
    EXPECT_FALSE(won.contains(4));
    EXPECT_EQ(stack(hand, 3) + stack(hand, 4) + stack(hand, 5), 900);
    EXPECT_TRUE(hand.settle().empty()) << "settled once";
}

TEST_F(TexasHoldemHandTest, TimeOutsCheckWhenFreeAndFoldOtherwise) {
    Hand hand = threeHanded();
    // The time-out acts for whoever's turn it is and moves the turn on, which is why seat 4 plays
    // next.
    EXPECT_EQ(hand.timeOut()->move, Move::Fold) << "the button faces the big blind";
    play(hand, 4, false, 10);
    const auto check = hand.timeOut();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->seat, 3);
    EXPECT_EQ(check->move, Move::Check);
    EXPECT_TRUE(hand.bettingDone());
    // With the round closed there is no one to time out, so the result is empty.
    EXPECT_FALSE(hand.timeOut());
}

TEST_F(TexasHoldemHandTest, AFoldToOnePlayerEndsTheHandAndALeaverFoldsOutOfTurn) {
    Hand hand = threeHanded();
    EXPECT_TRUE(hand.leave(4)) << "the small blind leaves while the button acts";
    // The leaver's fold does not move the turn; seat 5 still has to act.
    EXPECT_EQ(hand.actor(), 5);
    play(hand, 5, true, 0);
    EXPECT_TRUE(hand.over());
    const auto results = hand.settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].seat, 3);
    // The pot is both blinds, 10 + 20. The winner's own 20 is part of it, so seat 3 ends only 10
    // above its 1000.
    EXPECT_EQ(results[0].won, 30);
    EXPECT_EQ(stack(hand, 3), 1010);
    EXPECT_FALSE(hand.leave(4));
}

// Bots playing whole hands against each other: every decision is one the rules take, and no
// chip appears or disappears.
TEST(TexasHoldemBot, PlaysWholeHandsWithLegalActionsOnly) {
    std::mt19937 shuffle(7);
    std::map<std::int32_t, std::int64_t> stacks = {{0, 2000}, {1, 500}, {2, 1200}, {4, 3000}, {5, 800}};
    std::map<std::int32_t, TexasHoldemBot> bots;
    for (const auto& [seat, chips] : stacks)
        bots.emplace(seat, TexasHoldemBot(static_cast<std::uint32_t>(seat + 1)));
    // The sum of the starting stacks. It grows by 1000 with each buy-in, and the chips on the
    // table must match it after every hand.
    std::int64_t total = 7500;
    std::int32_t button = 0;
    int showdowns = 0;
    int played = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<Hand::Entry> entries;
        for (auto& [seat, chips] : stacks) {
            if (chips == 0) { // a bust bot buys in again
                chips = 1000;
                total += 1000;
            }
            entries.push_back({seat, chips});
        }
        Hand::Deck deck = orderedDeck();
        std::shuffle(deck.begin(), deck.end(), shuffle);
        // Adding 5 modulo 6 moves the button one seat down, from 0 round to 5. Seat 3 is empty and
        // is skipped. Every other seat is dealt in, so the loop always finds one.
        while (!std::any_of(entries.begin(), entries.end(), [&](const Hand::Entry& e) { return e.seat == button; }))
            button = (button + 5) % 6;
        Hand hand(entries, button, 10, 20, deck);
        while (!hand.over()) {
            // A negative actor means that nobody has to act: the betting round is closed, the hand
            // is over, or the remaining players are all in.
            while (hand.actor() >= 0) {
                const std::int32_t seat = hand.actor();
                const Hand::Player& me = *hand.player(seat);
                // Built afresh for each decision, so the pot total below does not pile up from one
                // turn to the next.
                TexasHoldemBot::View view;
                view.hole = me.hole;
                view.board = hand.board();
                view.opponents = hand.liveCount() - 1;
                view.toCall = hand.toCall(seat);
                view.stack = me.stack;
                view.streetBet = me.streetBet;
                view.currentBet = hand.currentBet();
                view.minRaiseTo = hand.minRaiseTo();
                view.bigBlind = 20;
                view.mayRaise = hand.mayRaise(seat);
                for (const auto& pot : hand.pots())
                    view.pot += pot.amount;
                const auto decision = bots.at(seat).decide(view);
                ASSERT_TRUE(hand.act(seat, decision.fold, decision.chips))
                    << "round " << round << " seat " << seat << " chips " << decision.chips << " to call "
                    << view.toCall << " stack " << view.stack << " min " << view.minRaiseTo;
            }
            // Also reached when a fold has just ended the hand, so nextStreet has to accept a
            // finished hand.
            hand.nextStreet();
        }
        // More than one live player at the end means the hand was not won by folds; the comparison
        // adds 1 or 0.
        showdowns += hand.liveCount() > 1;
        ++played;
        hand.settle();
        std::int64_t sum = 0;
        for (const auto& player : hand.players()) {
            stacks[player.seat] = player.stack;
            sum += player.stack;
        }
        // Adds the chips of any seat that was not in this hand, so the sum covers the whole table.
        for (const auto& [seat, chips] : stacks)
            if (!hand.player(seat))
                sum += chips;
        ASSERT_EQ(sum, total) << "round " << round;
        button = (button + 5) % 6;
    }
    EXPECT_EQ(played, 150);
    EXPECT_GT(showdowns, 10) << "bots do not simply fold every hand";
}

TEST(TexasHoldemBot, WeighsItsCardsAndThePrice) {
    TexasHoldemBot bot(3);
    EXPECT_EQ(TexasHoldemBot::startingHandScore({S | A, H | A}), 40);
    EXPECT_EQ(TexasHoldemBot::startingHandScore({S | 2, H | 2}), 10);
    EXPECT_EQ(TexasHoldemBot::startingHandScore({S | A, S | K}), 24);
    EXPECT_EQ(TexasHoldemBot::startingHandScore({S | 7, H | 2}), 0);
    // Before the flop the estimates need a tolerance. On the board further down every outcome is a
    // win, so there the result must be exactly 1.
    EXPECT_NEAR(bot.equity({S | A, H | A}, {}, 1, 4000), 0.85, 0.03);
    EXPECT_NEAR(bot.equity({S | 7, H | 2}, {}, 1, 4000), 0.35, 0.04);
    EXPECT_DOUBLE_EQ(bot.equity({S | A, H | A}, {D | A, C | A, S | K, D | 2, C | 3}, 3, 50), 1.0)
        << "four aces cannot lose on this board";

    TexasHoldemBot::View aces;
    aces.hole = {S | A, H | A};
    aces.toCall = 20;
    aces.stack = 1000;
    aces.currentBet = 20;
    aces.minRaiseTo = 40;
    aces.bigBlind = 20;
    aces.pot = 30;
    aces.actingAfter = 2;
    const auto raise = bot.decide(aces);
    EXPECT_FALSE(raise.fold);
    // A call would cost 20, so 40 chips or more can only be a raise.
    EXPECT_GE(raise.chips, 40) << "aces raise";

    // The copy keeps the pot of 30 and the stack of 1000, so calling would cost 400 to win very
    // little.
    TexasHoldemBot::View trash = aces;
    trash.hole = {S | 7, H | 2};
    trash.currentBet = 400;
    trash.toCall = 400;
    trash.minRaiseTo = 780;
    EXPECT_TRUE(bot.decide(trash).fold) << "seven-two folds to a big raise";
    // The bot's own street bet now equals the current bet, as for a big blind whom nobody raised.
    // Asking 50 times would catch a fold that comes up only now and then.
    trash.toCall = 0;
    trash.currentBet = 20;
    trash.streetBet = 20;
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(bot.decide(trash).fold) << "never folds when checking is free";
    for (int i = 0; i < 50; ++i) {
        const float seconds = bot.thinkSeconds();
        EXPECT_GE(seconds, 1.0f);
        EXPECT_LE(seconds, 3.0f);
    }
}

} // namespace
} // namespace server
