/*
 * Plays video poker against a started server whose decks are written in advance, so cards, pay and
 * jackpot can be checked to the chip. A hand is a deal, which takes the stake and feeds the
 * jackpot, followed by one draw, which settles it; leaving the room or restarting after a kill
 * settles an open hand as it was dealt. Replies go to the player who asked, while results and
 * jackpot changes go to the room. The helpers use up the messages they read, so updates must be
 * read in the order the server sends them.
 */
#include "ServerTest.h"

#include <fstream>
#include <map>

namespace {

constexpr int kVideoPoker = 2;
// Level 1: bets from 200 to 2000; the jackpot starts at 800 times 2000.
constexpr std::uint64_t kMinBet = 200;
constexpr std::uint64_t kMaxBet = 2000;
constexpr std::uint64_t kSeed = 1'600'000;
constexpr std::int64_t kStartingChips = 20000;

using Cards = std::map<std::uint32_t, std::uint32_t>;

// Tables deal the decks of a script written for the test (one deck per line: the dealt five,
// then the replacements in order), so every hand is known in advance.
class VideoPokerTest : public ServerTest {
protected:
    void startWithDecks(const std::vector<std::string>& decks, const std::vector<std::string>& extra = {}) {
        const std::string path = (folder / "decks.txt").string();
        std::ofstream script(path);
        for (const std::string& deck : decks)
            script << deck << "\n";
        // Closing writes out what is still buffered; the server must find the whole script when it
        // starts.
        script.close();
        std::vector<std::string> flags = {"--deck-script", path};
        flags.insert(flags.end(), extra.begin(), extra.end());
        startServer(flags);
    }

    // Seated at a level-1 table with the room scene ready, the room info read.
    msg_g2c_videopoker_roominfo sitDown(Player& player, int roomId = 0) {
        EXPECT_EQ(enterRoom(player, kVideoPoker, 1, roomId).code, 20);
        return roomInfo(player);
    }

    // Also used later in a game to read the day's winnings again. Queued infos are dropped first,
    // so an old one cannot answer for the new request.
    msg_g2c_videopoker_roominfo roomInfo(Player& player) {
        player.gate->clear(8, 6);
        player.gate->send(7, 1, 0);
        const auto info = player.gate->waitFor(8, 6);
        EXPECT_TRUE(info) << "no room info";
        return info ? info->as<msg_g2c_videopoker_roominfo>() : msg_g2c_videopoker_roominfo{};
    }

    // The whole packet is returned, since a refusal shows in its code and not in its cards.
    ServerPacket deal(Player& player, std::uint64_t bet) {
        msg_c2g_videopoker_player_deal_req request;
        request.set_bets(bet);
        return ask(player, 8, 1, 0, &request, 2);
    }

    // Positions run from 0 to 4 and name the cards to replace; an empty list keeps the hand as
    // dealt.
    ServerPacket draw(Player& player, const std::vector<std::uint32_t>& positions) {
        msg_c2g_videopoker_player_draw_req request;
        for (std::uint32_t position : positions)
            request.add_indexs(position);
        return ask(player, 8, 3, 0, &request, 4);
    }

    // Keyed by position, so a comparison does not depend on the order of the cards in the reply. A
    // draw reply holds the replaced positions only.
    static Cards cardsOf(const ServerPacket& packet) {
        Cards cards;
        const auto reply = packet.as<msg_g2c_videopoker_player_deal_res>(); // same shape as the draw reply
        for (const msg_videopoker_cards_info& card : reply.cardsinfo())
            cards[card.index()] = card.card();
        return cards;
    }

    msg_g2c_videopoker_player_result resultFor(Player& watcher) {
        const auto result = watcher.gate->waitFor(8, 5);
        EXPECT_TRUE(result) << "no result";
        return result ? result->as<msg_g2c_videopoker_player_result>() : msg_g2c_videopoker_player_result{};
    }

    // The next attribute update of this attribute; updates of others are passed over.
    std::optional<std::int64_t> nextUpdate(Player& player, e_attr attribute) {
        // Skipped updates are gone for good: asking for experience first would lose a chip update
        // queued before it.
        while (const auto update = player.gate->waitFor(4, 9)) {
            const auto body = update->as<msg_g2c_attr_update>();
            if (body.attr() == attribute)
                return body.value();
        }
        return std::nullopt;
    }

    std::int64_t chips(Player& player) { return userInfo(player, player.uid).chips(); }
};

TEST_F(VideoPokerTest, TheDrawReplacesExactlyTheAskedPositionsAndTheRoomSeesTheResult) {
    // Positions 0 to 4 get the first five cards. Drawing 2 and 4 puts 3E in place of 33 and 24 in
    // place of 15, which makes three aces and two fours.
    startWithDecks({"1E 2E 33 44 15 3E 24"});
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    const msg_g2c_videopoker_roominfo info = sitDown(ann);
    EXPECT_EQ(info.curjackpot(), kSeed);
    EXPECT_EQ(info.todaywinbet(), 0u);
    sitDown(bob);

    const ServerPacket dealt = deal(ann, kMaxBet);
    EXPECT_EQ(dealt.code, 0);
    EXPECT_EQ(cardsOf(dealt), (Cards{{0, 0x1E}, {1, 0x2E}, {2, 0x33}, {3, 0x44}, {4, 0x15}}));
    // The stake is taken at the deal, not when the hand is settled.
    EXPECT_EQ(nextUpdate(ann, chip), kStartingChips - 2000);
    for (Player* player : {&ann, &bob}) {
        const auto jackpot = player->gate->waitFor(7, 8);
        ASSERT_TRUE(jackpot) << "the room sees the jackpot grow";
        EXPECT_EQ(jackpot->as<msg_g2c_jackpot_change>().jackpot(), kSeed + 20) << "a hundredth of the bet";
    }

    const ServerPacket drawn = draw(ann, {2, 4});
    EXPECT_EQ(drawn.code, 0);
    EXPECT_EQ(cardsOf(drawn), (Cards{{2, 0x3E}, {4, 0x24}})) << "aces full of fours; only the asked cards change";
    // A full house pays 9 times the bet: 20000 - 2000 + 18000 = 36000.
    EXPECT_EQ(nextUpdate(ann, chip), kStartingChips - 2000 + 9 * 2000);
    EXPECT_EQ(nextUpdate(ann, exps), 10) << "a maximum bet is ten of the room's smallest bets";
    for (Player* player : {&ann, &bob}) {
        const msg_g2c_videopoker_player_result result = resultFor(*player);
        EXPECT_EQ(result.playerid(), static_cast<std::uint32_t>(ann.uid));
        EXPECT_EQ(result.resulttype(), 7u);
        EXPECT_EQ(result.winbets(), 18000u);
        EXPECT_EQ(result.playermoney(), static_cast<std::uint64_t>(kStartingChips + 16000));
        EXPECT_EQ(result.playerlv(), 1u);
        EXPECT_EQ(result.playerexp(), 10u);
    }
    EXPECT_TRUE(bob.gate->nothingFor(4, 9)) << "attribute updates go to their owner only";

    std::map<std::uint32_t, std::uint64_t> progress;
    // The three updates are gathered in a map, so the order in which they arrive does not matter.
    for (int i = 0; i < 3; ++i) {
        const auto update = ann.gate->waitFor(13, 3);
        ASSERT_TRUE(update);
        const auto body = update->as<msg_g2c_achievement_info_update>();
        EXPECT_EQ(body.achievemnttype(), 1u);
        progress[body.achievemntsubtype()] = body.value();
    }
    EXPECT_EQ(progress, (std::map<std::uint32_t, std::uint64_t>{{1, 1}, {2, 1}, {6, 1}})) << "played, won, full house";
    // The day's winnings count the full pay of 18000, not the 16000 left after the stake.
    EXPECT_EQ(roomInfo(ann).todaywinbet(), 18000u);
}

TEST_F(VideoPokerTest, BetsOutsideTheLimitsOrAboveTheBalanceAreRefusedWithoutAChange) {
    startWithDecks({"12 24 36 48 1A"}, {"--starting-chips", "1000"});
    Player ann = join("device-ann");
    sitDown(ann);
    // The bets are 199, 2001, 1200 and 2 to the power of 63. The third is within the table's
    // limits but above the balance of 1000; the last would turn negative if it were read as a
    // signed 64-bit number.
    for (const std::uint64_t bet : {kMinBet - 1, kMaxBet + 1, std::uint64_t{1000} + 200, std::uint64_t{1} << 63}) {
        const ServerPacket refused = deal(ann, bet);
        EXPECT_EQ(refused.code, 1) << bet;
        EXPECT_EQ(refused.body, "") << bet;
    }
    // Checked after all four refusals, so one stray update from any of them would show here.
    EXPECT_TRUE(ann.gate->nothingFor(4, 9));
    EXPECT_TRUE(ann.gate->nothingFor(7, 8)) << "the jackpot takes nothing from a refused bet";
    EXPECT_EQ(chips(ann), 1000);

    EXPECT_EQ(deal(ann, 1000).code, 0) << "the whole balance may be bet";
    EXPECT_EQ(nextUpdate(ann, chip), 0);
}

TEST_F(VideoPokerTest, RequestsOutOfTurnOrWithBadPositionsAreRefusedAndTheHandStays) {
    // The second deck is different on purpose: if the refused second deal replaced the hand, the
    // draw below would bring other cards.
    startWithDecks({"1B 2B 33 45 17 2C 3D", "12 24 36 48 1A"});
    Player ann = join("device-ann");
    sitDown(ann);
    EXPECT_EQ(draw(ann, {}).code, 1) << "no hand dealt";

    EXPECT_EQ(deal(ann, kMinBet).code, 0);
    EXPECT_EQ(deal(ann, kMinBet).code, 1) << "the hand is not drawn yet";
    // Three ways to be wrong: a position past the last card, one named twice, and more positions
    // than cards. None of them may use up the hand's only draw.
    EXPECT_EQ(draw(ann, {5}).code, 1);
    EXPECT_EQ(draw(ann, {1, 1}).code, 1);
    EXPECT_EQ(draw(ann, {0, 1, 2, 3, 4, 0}).code, 1);
    EXPECT_TRUE(ann.gate->nothingFor(8, 5));
    EXPECT_EQ(chips(ann), kStartingChips - 200) << "one stake taken";

    const ServerPacket drawn = draw(ann, {4, 2});
    EXPECT_EQ(drawn.code, 0);
    // The first replacement, 2C, goes to position 4 because that was asked first, and 3D goes to
    // position 2. The pair of jacks at 0 and 1 stays.
    EXPECT_EQ(cardsOf(drawn), (Cards{{4, 0x2C}, {2, 0x3D}})) << "the first deck still, replacements in asked order";
    const msg_g2c_videopoker_player_result result = resultFor(ann);
    EXPECT_EQ(result.resulttype(), 2u);
    EXPECT_EQ(result.winbets(), 200u) << "jacks or better gives the bet back";
    EXPECT_EQ(draw(ann, {}).code, 1) << "one draw per hand";
}

TEST_F(VideoPokerTest, ARoyalFlushAtTheMaximumBetWinsTheJackpotWhichStartsOverAndSurvivesARestart) {
    // The script has one deck and starts over after it, so every hand here is a royal flush.
    startWithDecks({"1A 1B 1C 1D 1E"});
    Player ann = join("device-ann");
    sitDown(ann);

    EXPECT_EQ(deal(ann, kMaxBet).code, 0);
    EXPECT_EQ(draw(ann, {}).code, 0);
    msg_g2c_videopoker_player_result result = resultFor(ann);
    EXPECT_EQ(result.resulttype(), 11u);
    // The stake's own share of 20 is in the jackpot before it is won: 1600000 + 20.
    EXPECT_EQ(result.winbets(), kSeed + 20);
    EXPECT_EQ(result.playermoney(), static_cast<std::uint64_t>(kStartingChips - 2000) + kSeed + 20);
    // Two changes are queued in this order: the deal's share, then the return to the starting
    // value after the win.
    const auto grown = ann.gate->waitFor(7, 8);
    const auto reset = ann.gate->waitFor(7, 8);
    ASSERT_TRUE(grown && reset);
    EXPECT_EQ(grown->as<msg_g2c_jackpot_change>().jackpot(), kSeed + 20);
    EXPECT_EQ(reset->as<msg_g2c_jackpot_change>().jackpot(), kSeed);

    EXPECT_EQ(deal(ann, 1000).code, 0);
    EXPECT_EQ(draw(ann, {}).code, 0);
    result = resultFor(ann);
    EXPECT_EQ(result.resulttype(), 11u);
    EXPECT_EQ(result.winbets(), 250u * 1000) << "below the maximum bet the table pays 250 times";

    restartServer();
    Player again = join("device-ann");
    const msg_g2c_videopoker_roominfo info = sitDown(again);
    // The second hand added a hundredth of 1000 and did not win the jackpot, so those 10 chips
    // must outlast the restart.
    EXPECT_EQ(info.curjackpot(), kSeed + 10);
    // Both wins of the day are kept: 1600020 + 250000 = 1850020.
    EXPECT_EQ(info.todaywinbet(), kSeed + 20 + 250'000);
}

TEST_F(VideoPokerTest, ExperienceLevelsThePlayerUp) {
    startWithDecks({"12 24 36 48 1A"});
    Player ann = join("device-ann");
    sitDown(ann);
    for (int hand = 1; hand <= 5; ++hand) {
        EXPECT_EQ(deal(ann, kMaxBet).code, 0);
        EXPECT_EQ(draw(ann, {}).code, 0);
        // Each hand brings 10 experience. The fifth reaches 50, which is used up by the new level,
        // so the count reads 0 and not 50.
        EXPECT_EQ(nextUpdate(ann, exps), hand < 5 ? hand * 10 : 0);
        const msg_g2c_videopoker_player_result result = resultFor(ann);
        EXPECT_EQ(result.resulttype(), 1u);
        EXPECT_EQ(result.winbets(), 0u);
    }
    // Read after the experience, as the level update follows it; the search for experience would
    // have dropped an earlier one.
    EXPECT_EQ(nextUpdate(ann, level), 2) << "50 experience leave level 1";
    EXPECT_EQ(userInfo(ann, ann.uid).level(), 2);
}

TEST_F(VideoPokerTest, LeavingDuringAHandSettlesItAsDealt) {
    startWithDecks({"17 27 37 47 2D"});
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    // Ann enters directly because sitDown returns the room info, not the room id that Bob needs to
    // join her.
    const int room = [&] {
        const ServerPacket reply = enterRoom(ann, kVideoPoker, 1);
        return reply.as<msg_c2g_enter_room_rsp>().roomid();
    }();
    sitDown(bob, room);

    EXPECT_EQ(deal(ann, kMaxBet).code, 0);
    EXPECT_EQ(ask(ann, 7, 6, 0, nullptr, 7).code, 0);
    // Bob is still in the room, so the result of Ann's hand is read from his messages.
    const msg_g2c_videopoker_player_result result = resultFor(bob);
    EXPECT_EQ(result.playerid(), static_cast<std::uint32_t>(ann.uid));
    EXPECT_EQ(result.resulttype(), 8u);
    // Four sevens pay 25 times the bet: 20000 - 2000 + 50000 = 68000.
    EXPECT_EQ(chips(ann), kStartingChips - 2000 + 25 * 2000);
}

// Two hands dealt and acknowledged, then a kill before either draw: the next start settles each as
// dealt (four sevens pay, nothing does not), once, and the hands are over.
TEST_F(VideoPokerTest, HandsCutShortByAKillAreSettledAsDealtAtTheNextStart) {
    // Decks are handed out in the order of the deals, so Ann must deal first to get the four
    // sevens and Bob second to get nothing.
    startWithDecks({"17 27 37 47 2D", "12 23 34 45 19"});
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    sitDown(ann);
    sitDown(bob);
    // Waiting for both replies makes sure that the hands were acknowledged before the kill.
    ASSERT_EQ(deal(ann, kMaxBet).code, 0);
    ASSERT_EQ(deal(bob, kMinBet).code, 0);
    server->kill();
    server = std::make_unique<ServerProcess>(arguments, (folder / "server.log").string());
    ASSERT_TRUE(server->started());

    Player annAgain = join("device-ann");
    Player bobAgain = join("device-bob");
    EXPECT_EQ(chips(annAgain), kStartingChips - 2000 + 25 * 2000);
    EXPECT_EQ(chips(bobAgain), kStartingChips - 200);
    sitDown(annAgain);
    EXPECT_NE(draw(annAgain, {4}).code, 0) << "the hand was settled, not kept";
    // A second start must find no open hand; paying again would bring the balance to 118000.
    restartServer();
    Player annThird = join("device-ann");
    EXPECT_EQ(chips(annThird), kStartingChips - 2000 + 25 * 2000) << "settled once";
}

} // namespace
