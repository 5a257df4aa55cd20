/*
 * Plays hands of Hold'em against a started server and checks the chips, the messages and what a
 * kill leaves behind. Sitting down moves the buy-in from the balance to the table; a hand is then
 * followed through its begin, turn and action messages. The helpers wait for one kind of message
 * at a time and use up what they read, so the order of calls matters: first the turn, then a fresh
 * look at which hand is in play, then the action. Blinds and stacks are read from the begin
 * message, because the tests cannot know beforehand which hand brings the player's turn.
 */
#include "ServerTest.h"

#include <chrono>
#include <optional>
#include <set>

namespace {

constexpr int kTexasHoldem = 5;
constexpr std::int64_t kStartingChips = 20000;
// Level 1: blinds 10 and 20, a buy-in of 500.
constexpr std::int64_t kBuyIn = 500;
// Twenty times faster: a turn times out after one second, bots think for at most 0.15 s.
const std::vector<std::string> kFast = {"--time-scale", "20"};
// Real time, not game time: at scale 20 a turn lasts one second, so five seconds outlast several
// turns of the others.
constexpr auto kLong = std::chrono::milliseconds(5000);

// Players at level-1 Hold'em tables against the table's bots.
class TexasHoldemTableTest : public ServerTest {
protected:
    struct Seated {
        std::int32_t seat = -1;
        std::int32_t roomId = 0;
    };

    // The reply names the room entered, so a second player can pass that id to reach the same
    // table. Queued room infos are dropped before the request, or the wait could be met by an old
    // one.
    Seated sitDown(Player& player, std::int32_t roomId = 0) {
        const ServerPacket reply = enterRoom(player, kTexasHoldem, 1, roomId);
        EXPECT_EQ(reply.code, 20);
        const auto entered = reply.as<msg_c2g_enter_room_rsp>();
        player.gate->clear(12, 1);
        player.gate->send(7, 1, 0);
        EXPECT_TRUE(player.gate->waitFor(12, 1)) << "no room info";
        return {static_cast<std::int32_t>(entered.seatid()), static_cast<std::int32_t>(entered.roomid())};
    }

    // A missed begin records a failure and yields an empty message, which has no cards; callers
    // that check for two cards stop there.
    msg_g2c_texasholdem_begin nextHand(Player& player) {
        const auto begin = player.gate->waitFor(12, 2, kLong);
        EXPECT_TRUE(begin) << "no hand began";
        return begin ? begin->as<msg_g2c_texasholdem_begin>() : msg_g2c_texasholdem_begin{};
    }

    // Waits for `seat`'s turn; false when the hand ends first.
    bool turnOf(Player& player, std::int32_t seat) {
        // Turns of other seats are read and dropped, and each one starts the five seconds afresh.
        // The turn found may therefore belong to a later hand than the last begin message read.
        while (const auto notify = player.gate->waitFor(12, 7, kLong)) {
            if (static_cast<std::int32_t>(notify->as<msg_g2c_texasholdem_canbet_notify>().seatid()) == seat)
                return true;
        }
        return false;
    }

    // The chips are those added now, on top of a posted blind. A fold leaves the bet field unset,
    // whatever amount is passed.
    void act(Player& player, bool fold, std::uint64_t chips) {
        msg_c2g_texasholdem_bet bet;
        bet.set_isdiscard(fold ? 1 : 0);
        if (!fold)
            bet.set_bets(chips);
        player.gate->send(12, 5, 0, &bet);
    }

    // The next action of `seat` that `watcher` hears of.
    std::optional<msg_g2c_texasholdem_bet> actionOf(Player& watcher, std::int32_t seat) {
        // Actions of other seats are used up on the way, so they cannot be looked for afterwards.
        while (const auto bet = watcher.gate->waitFor(12, 6, kLong)) {
            const auto body = bet->as<msg_g2c_texasholdem_bet>();
            if (static_cast<std::int32_t>(body.seatid()) == seat)
                return body;
        }
        return std::nullopt;
    }

    // The bots that joined, by their uids (below 0).
    std::set<std::int32_t> botsJoining(Player& player, std::size_t count) {
        // A set counts a bot once even if it joins again, and players with ordinary uids are
        // passed over. When the joins stop coming the set is returned short, so callers check its
        // size.
        std::set<std::int32_t> bots;
        while (bots.size() < count) {
            const auto join = player.gate->waitFor(7, 2, kLong);
            if (!join)
                break;
            const auto body = join->as<msg_g2c_room_player_join>();
            if (body.uid() < 0)
                bots.insert(body.uid());
        }
        return bots;
    }

    // Hands may pass without the player's turn (a big blind everyone folds to); the last one to
    // begin is the one in play.
    static msg_g2c_texasholdem_begin lastBegun(Player& player, msg_g2c_texasholdem_begin begin) {
        // Ten milliseconds are enough to empty the queue without waiting for a new hand. Call it
        // after turnOf: stack and blind must come from the hand being played, not from an earlier
        // one.
        while (const auto later = player.gate->waitFor(12, 2, std::chrono::milliseconds(10)))
            begin = later->as<msg_g2c_texasholdem_begin>();
        return begin;
    }

    // The stack is the one before the blinds are taken: in the first hand all three seats show
    // 500. A seat not in the message gives 0.
    static std::int64_t stackOf(const msg_g2c_texasholdem_begin& begin, std::int32_t seat) {
        for (const auto& input : begin.pupdateinputinfos())
            if (static_cast<std::int32_t>(input.seatid()) == seat)
                return static_cast<std::int64_t>(input.bets());
        return 0;
    }

    static std::int64_t blindOf(const msg_g2c_texasholdem_begin& begin, std::int32_t seat) {
        if (static_cast<std::int32_t>(begin.smallblindsid()) == seat)
            return 10;
        return static_cast<std::int32_t>(begin.bigblindsid()) == seat ? 20 : 0;
    }

    // The balance outside the table; chips bought in are not part of it until the player leaves.
    std::int64_t chips(Player& player) { return userInfo(player, player.uid).chips(); }

    void leaveRoom(Player& player) {
        player.gate->clear(7, 7);
        player.gate->send(7, 6, 0);
        EXPECT_TRUE(player.gate->waitFor(7, 7)) << "no leave answer";
    }
};

TEST_F(TexasHoldemTableTest, ALonePlayerBuysInGetsBotsAndTakesBackTheStackOnLeaving) {
    startServer(kFast);
    Player ann = join("device-ann");
    const Seated at = sitDown(ann);
    EXPECT_EQ(chips(ann), kStartingChips - kBuyIn) << "the buy-in left the balance";
    EXPECT_EQ(botsJoining(ann, 2).size(), 2u) << "two bots keep her company";

    const msg_g2c_texasholdem_begin begin = nextHand(ann);
    ASSERT_EQ(begin.cards_size(), 2) << "her own two cards";
    EXPECT_NE(begin.cards(0), begin.cards(1));
    // Her own seat and the two bots.
    EXPECT_EQ(begin.pupdateinputinfos_size(), 3);
    for (const auto& input : begin.pupdateinputinfos())
        EXPECT_EQ(input.bets(), static_cast<std::uint64_t>(kBuyIn));
    ASSERT_TRUE(turnOf(ann, at.seat));
    const msg_g2c_texasholdem_begin inPlay = lastBegun(ann, begin);
    const std::int64_t before = stackOf(inPlay, at.seat);
    const std::int64_t blind = blindOf(inPlay, at.seat);
    act(ann, true, 0);
    const auto folded = actionOf(ann, at.seat);
    ASSERT_TRUE(folded);
    EXPECT_EQ(folded->isdiscard(), 1u);
    EXPECT_TRUE(ann.gate->waitFor(12, 10, kLong)) << "the bots finish the hand";

    leaveRoom(ann);
    // With a stack of 500 and the big blind, the balance ends at 20000 - 500 + 500 - 20 = 19980.
    // The stack need not be 500, as earlier hands may have changed it.
    EXPECT_EQ(chips(ann), kStartingChips - kBuyIn + before - blind) << "only her blind is gone";
}

TEST_F(TexasHoldemTableTest, TwoPlayersSeeEachOthersActionsAndABotGivesWay) {
    startServer(kFast);
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    const Seated annAt = sitDown(ann);
    // The uids are kept so that the leave message awaited below can be matched to one of these
    // bots.
    const std::set<std::int32_t> bots = botsJoining(ann, 2);
    ASSERT_EQ(bots.size(), 2u);
    const Seated bobAt = sitDown(bob, annAt.roomId);

    // One bot leaves, at once or after the hand it is in.
    bool botLeft = false;
    // The longer wait leaves time for the bot's hand to finish; leave messages of anyone else are
    // skipped.
    while (const auto leave = ann.gate->waitFor(7, 3, std::chrono::milliseconds(8000))) {
        if (bots.count(leave->as<msg_g2c_player_leave_room>().uid())) {
            botLeft = true;
            break;
        }
    }
    EXPECT_TRUE(botLeft);

    // A hand with both of them: each hears the other's action.
    for (int hands = 0; hands < 5 && nextHand(bob).cards_size() != 2; ++hands) {}
    // Bob may have sat down during a hand, so begin messages without two cards for him were passed
    // over first, up to five of them.
    ASSERT_TRUE(turnOf(bob, bobAt.seat));
    act(bob, true, 0);
    const auto seenByAnn = actionOf(ann, bobAt.seat);
    ASSERT_TRUE(seenByAnn);
    EXPECT_EQ(seenByAnn->isdiscard(), 1u);
}

TEST_F(TexasHoldemTableTest, ATurnLetRunOutFoldsWhenACallIsOwed) {
    startServer(kFast);
    Player ann = join("device-ann");
    const Seated at = sitDown(ann);
    for (;;) {
        const msg_g2c_texasholdem_begin begin = nextHand(ann);
        ASSERT_EQ(begin.cards_size(), 2);
        if (blindOf(begin, at.seat) == 20) {
            // The big blind may check when everyone calls; wait for a hand where she owes a call.
            ASSERT_TRUE(ann.gate->waitFor(12, 10, std::chrono::milliseconds(30000)));
            // Actions and turns of the finished hand are still queued; left there, turnOf and
            // actionOf would take them for those of the next hand.
            ann.gate->clear(12, 6);
            ann.gate->clear(12, 7);
            continue;
        }
        ASSERT_TRUE(turnOf(ann, at.seat));
        // The clock starts when the turn is read, slightly after the server started its own. At
        // scale 20 the 20 game seconds are 1000 ms, and the bound of 800 ms allows for that delay.
        const auto start = std::chrono::steady_clock::now();
        const auto timedOut = actionOf(ann, at.seat);
        ASSERT_TRUE(timedOut);
        EXPECT_EQ(timedOut->isdiscard(), 1u) << "a call was owed: the time-out folds";
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800)) << "20 game seconds";
        break;
    }
}

TEST_F(TexasHoldemTableTest, AKillInTheMiddleOfAHandReturnsEveryChipAtTheStart) {
    // Slow enough that the bots are still thinking about her all-in when the server dies.
    startServer({"--time-scale", "2"});
    Player ann = join("device-ann");
    const Seated at = sitDown(ann);
    msg_g2c_texasholdem_begin begin = nextHand(ann);
    ASSERT_TRUE(turnOf(ann, at.seat));
    begin = lastBegun(ann, begin);
    const std::int64_t stack = stackOf(begin, at.seat);
    ASSERT_GT(stack, 0);
    // The blind is already in the pot: a stack of 500 in the small blind sends 490.
    act(ann, false, static_cast<std::uint64_t>(stack - blindOf(begin, at.seat))); // all in
    // The kill must wait for this message, or the bet might not have been made when the server
    // dies.
    ASSERT_TRUE(actionOf(ann, at.seat)) << "the all-in was acknowledged to the room";
    server->kill();
    // The same arguments start the new process, which has to find the unfinished hand in what the
    // killed one stored.
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started());

    Player again = join("device-ann");
    // With a stack of 500 the balance is back at 20000, although all of it was bet.
    EXPECT_EQ(chips(again), kStartingChips - kBuyIn + stack) << "her stack as the hand began, bets included";
}

} // namespace
