/*
 * Plays baccarat against a running server through its client protocol, with the top of the shoe
 * scripted so that winners and balances can be worked out by hand. A round runs from bets, through
 * the ready messages or the end of the betting time, to a result, and after the players report
 * having seen it the next round begins. Stakes leave the balance when a bet is accepted, and come
 * back through an undo, the result, leaving the table or a restart. Most checks therefore compare
 * a reply code and then the chips.
 */
#include "ServerTest.h"

#include <fstream>
#include <map>

namespace {

constexpr int kBaccarat = 3;
constexpr std::int64_t kStartingChips = 20000;
// Bets, results and the room scene travel in this group, while the requests for the scene and for
// leaving the room go through group 7.
constexpr std::uint16_t kBaccaratGroup = 10;

using Cards = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Tables deal shoes whose top is written for the test: the first card, its burn, then the coups
// in dealing order (player, banker, player, banker, third cards).
class BaccaratTest : public ServerTest {
protected:
    // The script is closed before the server starts, so its text has left the stream's buffer and
    // the server finds a complete file.
    void startWithShoe(const std::string& top, const std::vector<std::string>& extra = {}) {
        const std::string path = (folder / "decks.txt").string();
        std::ofstream script(path);
        script << top << "\n";
        script.close();
        std::vector<std::string> flags = {"--deck-script", path};
        flags.insert(flags.end(), extra.begin(), extra.end());
        startServer(flags);
    }

    // Seated at a level-1 table (bets up to 10000) with the room scene ready.
    msg_g2c_baccarat_room_info sitDown(Player& player, int roomId = 0) {
        EXPECT_EQ(enterRoom(player, kBaccarat, 1, roomId).code, 20);
        return roomInfo(player);
    }
    // Earlier room infos are cleared before asking, so the wait cannot be met by an old one with a
    // stale state or stale bets.
    msg_g2c_baccarat_room_info roomInfo(Player& player) {
        player.gate->clear(kBaccaratGroup, 1);
        player.gate->send(7, 1, 0);
        const auto info = player.gate->waitFor(kBaccaratGroup, 1);
        EXPECT_TRUE(info) << "no room info";
        return info ? info->as<msg_g2c_baccarat_room_info>() : msg_g2c_baccarat_room_info{};
    }
    // Seats the player without naming a room and returns the room's id. A second player passes
    // that id to `sitDown` to reach the same table.
    int roomOf(Player& player) {
        const ServerPacket reply = enterRoom(player, kBaccarat, 1);
        EXPECT_EQ(reply.code, 20);
        return reply.as<msg_c2g_enter_room_rsp>().roomid();
    }

    // Code 53 accepts the bet. A refusal is 54 when the area or the moment is wrong and 55 when
    // the amount is.
    ServerPacket bet(Player& player, E_BACCARAT_BET_POS area, std::uint64_t amount) {
        msg_betinfo request;
        request.set_betpos(area);
        request.set_bets(amount);
        return ask(player, kBaccaratGroup, 3, 0, &request, 4);
    }
    // The request names an area but no amount. Code 56 means the stake was taken back and 57 that
    // there was none.
    ServerPacket undo(Player& player, E_BACCARAT_BET_POS area) {
        msg_c2g_baccarat_undo_bet request;
        request.set_betpos(area);
        return ask(player, kBaccaratGroup, 5, 0, &request, 6);
    }
    // Code 58 means the stake was moved and 59 that the move was refused.
    ServerPacket change(Player& player, E_BACCARAT_BET_POS from, E_BACCARAT_BET_POS to) {
        msg_c2g_baccarat_change_bet request;
        request.set_frompos(from);
        request.set_topos(to);
        return ask(player, kBaccaratGroup, 7, 0, &request, 8);
    }
    // Only sends. A caller that needs to know the server has handled it must wait for a push that
    // follows from it.
    void ready(Player& player) { player.gate->send(kBaccaratGroup, 9, 0); }
    void resultSeen(Player& player) { player.gate->send(kBaccaratGroup, 12, 0); }

    msg_g2c_baccarat_result resultFor(Player& watcher, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto result = watcher.gate->waitFor(kBaccaratGroup, 11, timeout);
        EXPECT_TRUE(result) << "no result";
        return result ? result->as<msg_g2c_baccarat_result>() : msg_g2c_baccarat_result{};
    }
    msg_g2c_baccarat_begin beginFor(Player& watcher) {
        const auto begin = watcher.gate->waitFor(kBaccaratGroup, 2);
        EXPECT_TRUE(begin) << "no begin";
        return begin ? begin->as<msg_g2c_baccarat_begin>() : msg_g2c_baccarat_begin{};
    }
    // Keeps the cards in the order of the message, since the order of dealing is part of what is
    // checked. Position 3 is the player's hand and 2 the banker's, the same numbers as their bet
    // areas.
    static Cards cardsOf(const msg_g2c_baccarat_result& result) {
        Cards cards;
        for (const msg_baccarat_cards_info& card : result.cards())
            cards.emplace_back(card.pos(), card.card());
        return cards;
    }
    std::int64_t chips(Player& player) { return userInfo(player, player.uid).chips(); }
};

TEST_F(BaccaratTest, ARoundFromTheBetsToTheResultAndTheNextBegin) {
    // An ace first burns one card; the coup: player 9-10 (natural 9), banker 5-2.
    startWithShoe("1E 2A 19 25 3A 32");
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    const int room = roomOf(ann);
    const msg_g2c_baccarat_begin first = beginFor(ann);
    EXPECT_EQ(first.firstcard(), 0x1Eu) << "a new table opens a new shoe";
    // A shoe holds 312 cards; the ace and the single card it burns leave 310.
    EXPECT_EQ(first.left_pokernum(), 310u) << "the first card and its burn are gone";
    msg_g2c_baccarat_room_info info = roomInfo(ann);
    EXPECT_EQ(info.state(), E_BACCARAT_STATE_BETTING);
    EXPECT_GT(info.time_left(), 60u) << "the cut of a new shoe comes out of no betting time";
    EXPECT_LE(info.time_left(), 80u);
    EXPECT_EQ(info.left_pokernum(), 310u);
    sitDown(bob, room);

    const ServerPacket annBet = bet(ann, E_BACCARAT_BET_POS_PLAYER, 1000);
    EXPECT_EQ(annBet.code, 53);
    EXPECT_EQ(annBet.as<msg_g2c_baccarat_bet>().betinfo().bets(), 1000u);
    const auto seen = bob.gate->waitFor(kBaccaratGroup, 4);
    ASSERT_TRUE(seen) << "the room sees every bet";
    EXPECT_EQ(seen->code, 53);
    EXPECT_EQ(seen->as<msg_g2c_baccarat_bet>().seatid(), annBet.as<msg_g2c_baccarat_bet>().seatid());
    EXPECT_EQ(bet(bob, E_BACCARAT_BET_POS_BANKER, 500).code, 53);
    EXPECT_EQ(bet(bob, E_BACCARAT_BET_POS_TIE, 100).code, 53);
    EXPECT_EQ(chips(ann), kStartingChips - 1000) << "the stake is taken when the bet is accepted";

    info = roomInfo(bob);
    ASSERT_EQ(info.playerbetinfos_size(), 2);
    // Adds the stakes up by area over both players, so the check does not depend on the order of
    // players or bets in the reply. The keys are 1 for tie, 2 for banker and 3 for player.
    std::map<std::uint32_t, std::uint64_t> onTable;
    for (const msg_player_bet_info& player : info.playerbetinfos())
        for (const msg_betinfo& placed : player.betinfos())
            onTable[placed.betpos()] += placed.bets();
    EXPECT_EQ(onTable, (std::map<std::uint32_t, std::uint64_t>{{1, 100}, {2, 500}, {3, 1000}}));

    ready(ann);
    // This push shows that the server has handled ann's ready, so the silence checked next means
    // it is waiting for bob and not that the message is still on its way.
    ASSERT_TRUE(bob.gate->waitFor(kBaccaratGroup, 10)) << "the room sees who is ready";
    EXPECT_TRUE(ann.gate->nothingFor(kBaccaratGroup, 11)) << "not all are ready yet";
    ready(bob);
    const msg_g2c_baccarat_result result = resultFor(ann);
    EXPECT_EQ(result.winpos(), E_BACCARAT_BET_POS_PLAYER);
    // Dealt in turn, the player holds 9 and ten for 9 and the banker 5 and 2 for 7. The natural
    // ends the coup after four cards.
    EXPECT_EQ(cardsOf(result), (Cards{{3, 0x19}, {2, 0x25}, {3, 0x3A}, {2, 0x32}}));
    EXPECT_EQ(resultFor(bob).winpos(), E_BACCARAT_BET_POS_PLAYER);
    std::map<std::uint32_t, std::uint64_t> money;
    for (const msg_baccarat_expinfo& player : result.expinfos())
        money[player.playerseat()] = player.playermoney();
    EXPECT_EQ(money.size(), 2u);
    // Ann's 1000 comes back as 2000, so she ends at 21000. Bob loses both his bets, 500 and 100.
    EXPECT_EQ(chips(ann), kStartingChips + 1000) << "player pays even money";
    EXPECT_EQ(chips(bob), kStartingChips - 600);
    EXPECT_EQ(roomInfo(ann).historywinpos(0), E_BACCARAT_BET_POS_PLAYER);

    resultSeen(ann);
    EXPECT_TRUE(ann.gate->nothingFor(kBaccaratGroup, 2)) << "the next round waits for everyone's show";
    resultSeen(bob);
    const msg_g2c_baccarat_begin next = beginFor(ann);
    // The round goes on with the same shoe, so no first card is announced, and the four cards of
    // the coup take the count from 310 to 306.
    EXPECT_FALSE(next.has_firstcard());
    EXPECT_EQ(next.lastpos(), E_BACCARAT_BET_POS_PLAYER);
    EXPECT_EQ(next.left_pokernum(), 306u);
}

TEST_F(BaccaratTest, BetsOutsideTheRulesAreRefusedWithoutAChange) {
    startWithShoe("1E 2A 19 25 3A 32", {"--starting-chips", "12000"});
    Player ann = join("device-ann");
    sitDown(ann);
    // After this bet 3000 chips are left, so the 1001 on tie below is refused for the table's
    // limit and not for lack of money: 9000 + 1001 is over 10000.
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_PLAYER, 9000).code, 53);
    const struct {
        E_BACCARAT_BET_POS area;
        std::uint64_t amount;
        std::uint16_t code;
        const char* why;
    } refused[] = {
        {E_BACCARAT_BET_POS_BANKER, 100, 54, "banker beside player"},
        {E_BACCARAT_BET_POS_TIE, 1001, 55, "over the maximum of 10000"},
        {E_BACCARAT_BET_POS_TIE, 0, 55, "nothing"},
        {E_BACCARAT_BET_POS_NONE, 100, 54, "no area"},
    };
    for (const auto& r : refused) {
        const ServerPacket reply = bet(ann, r.area, r.amount);
        EXPECT_EQ(reply.code, r.code) << r.why;
    }
    EXPECT_EQ(chips(ann), 12000 - 9000);
    // The limit applies to the sum over the areas: 9000 + 1000 is exactly 10000 and passes, and
    // one more chip is refused.
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 1000).code, 53) << "up to the maximum";
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 1).code, 55);
    EXPECT_EQ(undo(ann, E_BACCARAT_BET_POS_BANKER).code, 57) << "nothing there to take back";
    EXPECT_EQ(change(ann, E_BACCARAT_BET_POS_TIE, E_BACCARAT_BET_POS_BANKER).code, 59) << "banker beside player";
    // A move from an area to itself is refused too, even though there is a stake on it.
    EXPECT_EQ(change(ann, E_BACCARAT_BET_POS_TIE, E_BACCARAT_BET_POS_TIE).code, 59);

    ready(ann);
    resultFor(ann);
    // Ann has not reported the result as seen, so the coup is still being shown and the betting
    // has not opened again.
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 100).code, 54) << "no bets while the coup is shown";
    // Of the 10000 staked, the 9000 on player returns 18000 and the 1000 on tie is lost, which
    // makes 20000.
    EXPECT_EQ(chips(ann), 12000 + 9000 - 1000);
}

TEST_F(BaccaratTest, BetsMoveAndComeBackBeforeTheCoup) {
    // Player 7-10 and banker 7-10: a tie.
    startWithShoe("1E 2A 17 27 3A 4A", {"--starting-chips", "5000"});
    Player ann = join("device-ann");
    sitDown(ann);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 1000).code, 53);
    // The moved 1000 is on banker now, and the next bet adds to it for 1110. The 500 on tie is
    // undone, so 3890 chips are left.
    EXPECT_EQ(change(ann, E_BACCARAT_BET_POS_TIE, E_BACCARAT_BET_POS_BANKER).code, 58);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_BANKER, 110).code, 53);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 500).code, 53);
    EXPECT_EQ(undo(ann, E_BACCARAT_BET_POS_TIE).code, 56);
    EXPECT_EQ(chips(ann), 5000 - 1110);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 100).code, 53);
    ready(ann);
    EXPECT_EQ(resultFor(ann).winpos(), E_BACCARAT_BET_POS_TIE);
    // The tie gives back 1110 from banker and 900 for the 100 on tie, so 3790 becomes 5800, a gain
    // of eight times the tie bet.
    EXPECT_EQ(chips(ann), 5000 - 1210 + 1110 + 900) << "a tie returns the banker bet and pays the tie 8 to 1";
}

TEST_F(BaccaratTest, BankerWinsPayNinetyFivePercentRoundedDown) {
    // Player 2-10, banker 9-10: the banker's natural 9.
    startWithShoe("1E 2A 12 19 3A 4A", {"--starting-chips", "5000"});
    Player ann = join("device-ann");
    sitDown(ann);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_BANKER, 110).code, 53);
    ready(ann);
    EXPECT_EQ(resultFor(ann).winpos(), E_BACCARAT_BET_POS_BANKER);
    // The stake of 110 returns 214, half a chip having been rounded away, for a gain of 104.
    EXPECT_EQ(chips(ann), 5000 + 104) << "95 % of 110 is 104.5";
}

TEST_F(BaccaratTest, ARoundNobodyBetOnIsSkippedAndTheBettingOpensAgain) {
    startWithShoe("1E 2A 19 25 3A 32", {"--time-scale", "40"});
    Player ann = join("device-ann");
    sitDown(ann);
    ready(ann);
    // A round without stakes ends in a result that has the skip mark and no cards. The scripted
    // coup, player 9 against banker 7, still decides the round after it.
    const msg_g2c_baccarat_result skipped = resultFor(ann);
    EXPECT_EQ(skipped.isskip(), 1u);
    EXPECT_EQ(skipped.cards_size(), 0);
    EXPECT_EQ(roomInfo(ann).state(), E_BACCARAT_STATE_BETTING);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_PLAYER, 100).code, 53) << "a new betting, the player no longer ready";
    // Ann does not send ready again, so it takes the end of the betting time to deal this coup.
    // The time scale given at the start has to bring that within the five seconds waited here.
    const msg_g2c_baccarat_result dealt = resultFor(ann, std::chrono::seconds(5));
    EXPECT_EQ(dealt.winpos(), E_BACCARAT_BET_POS_PLAYER) << "the betting time ran out with a bet on the table";
}

TEST_F(BaccaratTest, EveryStakeOfARoundInFlightComesBackAfterAKill) {
    startWithShoe("1E 2A 19 25 3A 32");
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    const int room = roomOf(ann);
    sitDown(bob, room);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_PLAYER, 1000).code, 53);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_TIE, 300).code, 53);
    EXPECT_EQ(bet(bob, E_BACCARAT_BET_POS_BANKER, 2000).code, 53);
    EXPECT_EQ(chips(bob), kStartingChips - 2000);
    // At this moment 1300 of ann's chips and 2000 of bob's are on the table, already taken from
    // their balances, and no result has been given.
    server->kill();
    // The new process object is built before the assignment destroys the old one, so without the
    // kill above two servers would run at once with the same arguments.
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started());

    // The old connections ended with the killed process. Joining with the same device ids leads
    // back to the same accounts.
    Player annAgain = join("device-ann");
    Player bobAgain = join("device-bob");
    EXPECT_EQ(chips(annAgain), kStartingChips);
    EXPECT_EQ(chips(bobAgain), kStartingChips);
    sitDown(annAgain);
    EXPECT_EQ(bet(annAgain, E_BACCARAT_BET_POS_BANKER, 100).code, 53) << "the table plays on with a new shoe";
}

TEST_F(BaccaratTest, LeavingWhileTheBettingLastsGivesTheStakesBack) {
    startWithShoe("1E 2A 19 25 3A 32");
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    const int room = roomOf(ann);
    sitDown(bob, room);
    EXPECT_EQ(bet(ann, E_BACCARAT_BET_POS_BANKER, 700).code, 53);
    // Asks to leave the room during the betting; the 700 on banker must be back on the balance by
    // the time the chips are read.
    EXPECT_EQ(ask(ann, 7, 6, 0, nullptr, 7).code, 0);
    EXPECT_EQ(chips(ann), kStartingChips);
    // Ann has left, so bob's ready alone is enough to end the betting.
    ready(bob);
    EXPECT_EQ(resultFor(bob).isskip(), 1u) << "no stake left on the table";
}

} // namespace
