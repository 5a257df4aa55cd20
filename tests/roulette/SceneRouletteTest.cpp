/*
 * Plays the roulette scene against an in-memory server: tests push server messages in, drag chips
 * with simulated touches, and check both what the scene shows and which packets it sends. A round
 * goes from room info or a begin message, which opens the betting, through bets, moves and
 * take-backs that each wait for an answer, to the roll, the payout and the scene's result-end
 * packet. Reading packets or sounds removes them, so a test that wants a clean count first calls
 * sent() or sounds() and drops the result. Most waits are chosen to end just before or just after
 * an animation's deadline.
 */
#include "games/roulette/SceneRoulette.h"
#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "RoomSceneTest.h"
#include "common/ResultCodes.h"
#include "core/Items.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using L = RouletteLogic;
using engine::Vec2;
using test_support::Packet;

// The table number n's result number.
constexpr int table(int n) { return n + 2; }

// A roulette room of level 1 on the manual clock, its gate on the in-memory server; the local
// player sits in seat 2 of five with 30 chips.
class SceneRouletteTest : public test_support::RoomSceneTest<SceneRoulette> {
protected:
    static constexpr std::int32_t kOwnUid = 700;

    SceneRouletteTest() : RoomSceneTest(kOwnUid) {
        // The player's seat, level and chips are set before the scene is created, because the
        // scene already shows the balance when it starts.
        seatInRoom(e_game_type_roulette, 4);
        me->level = 3;
        me->chips = 30;
        // Fixes the drand48 sequence, so draws from it repeat from run to run.
        srand48(3);
        scene = SceneRoulette::create();
        host.run(scene);
        // Drops the packets and sounds of entering the room, so the tests count what they cause
        // themselves.
        sent();
        host.audio().takeStarted();
    }

    void receive(std::uint16_t id2, std::uint16_t code, const google::protobuf::Message* body) {
        gate.send(ID1_CG_ROULETTE, id2, code, body);
    }
    // Bets are combinations with the seat in them, history holds result numbers with the oldest
    // first, and done lists the seats that have finished betting.
    void roomInfo(roulette_state state, int timeLeft, const std::vector<std::int64_t>& bets = {},
                  const std::vector<int>& history = {}, const std::vector<int>& done = {}) {
        msg_g2c_roulette_table_info info;
        info.set_state(state);
        info.set_time_left(timeLeft);
        for (std::int64_t comb : bets)
            info.add_bets(comb);
        for (int number : history)
            info.add_history(number);
        for (int seat : done)
            info.add_players(seat);
        receive(ID2_G2C_ROULETTE_ROOM_INFO, 0, &info);
    }
    void openBetting() { roomInfo(roulette_state_betting, 60); }
    // The seat is part of the combination, so this plays answers to the local player and news of
    // other seats alike. Another code than the default makes it a refusal.
    void betAnswer(int seat, std::int64_t mask, std::int64_t amount,
                   std::uint16_t code = common::code::kRouletteBetAccepted) {
        msg_g2c_roulette_bet bet;
        bet.set_comb(L::combOf(seat, mask));
        bet.set_bet(amount);
        receive(ID2_G2C_ROULETTE_BET, code, &bet);
    }
    // Changes the player record as well as sending the update, so the scene finds the same amount
    // in both places. The message belongs to the account group, not to roulette's.
    void balance(std::int64_t chips) {
        me->chips = chips;
        msg_g2c_attr_update update;
        update.set_playerid(kOwnUid);
        update.set_attr(chip);
        update.set_value(chips);
        gate.send(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
    }
    void join(std::int32_t uid, int seat) { RoomSceneTest::join(uid, seat, {1, 2, 5000, 2, 10}); }
    // The number is a result number, so callers write table(20) for a printed 20. Winners map a
    // combination, seat included, to the amount won.
    void spin(int number, const std::map<std::int64_t, std::int64_t>& winners = {}) {
        msg_g2c_roulette_roll roll;
        roll.set_number(number);
        for (const auto& [comb, win] : winners) {
            auto* winner = roll.add_winners();
            winner->set_comb(comb);
            winner->set_win(win);
        }
        receive(ID2_G2C_ROULETTE_ROLL, 0, &roll);
    }

    // A drag from one design point to another in a few moves.
    void drag(const Vec2& from, const Vec2& to) {
        // The moves lie at a quarter, half, three quarters and the whole of the way, so the chip
        // is already at the end point when the finger lifts. The frame afterwards lets the scene
        // act on the drop.
        host.touchBegan(from);
        for (int step = 1; step <= 4; ++step)
            host.touchMoved(from + (to - from) * (static_cast<float>(step) / 4));
        host.touchEnded(to);
        host.frame();
    }
    // Drags so that the chip, carried above the finger, lands centred on `place`.
    void dragChipTo(const Vec2& from, const Vec2& place) { drag(from, place - Vec2(0, SceneRoulette::kDragLift)); }
    // The board slides up and down and a chip's position is relative to it, so the screen point is
    // worked out anew at each call. A point kept from before a slide would miss the chip.
    Vec2 slot(int n) const {
        engine::Node* chip = scene->boardChip(n);
        return chip->getParent()->convertToWorldSpace(chip->getPosition());
    }
    // Read from the loaded table, so the drags follow the layout file instead of fixed
    // coordinates.
    Vec2 numberCentre(int tableNumber) const {
        const auto& area = scene->tableGeometry().numberAreas().at(L::maskOfNumber(table(tableNumber)));
        return {area.getMidX(), area.getMidY()};
    }

    using RoomSceneTest::sent;
    // Would hide the base class's sent() but for the using declaration above, which keeps both
    // callable.
    std::vector<Packet> sent(std::uint16_t id2) { return gate.sent(ID1_CG_ROULETTE, id2); }
    std::string messageBox() const { return test_support::messageBoxText(host); }
    // The scene marks a chip that cannot be used by tinting it grey, which is the state compared
    // here.
    bool dimmed(int n) const { return scene->boardChip(n)->getColor() == engine::Color3B{100, 100, 100}; }
    PlayerView* view(int seat) const { return scene->getPlayerViewBySeat(seat); }
};

TEST_F(SceneRouletteTest, EnteringWaitsForTheTableAndLeavingDropsEveryHandler) {
    EXPECT_EQ(scene->getSeatViews().size(), 5u);
    EXPECT_EQ(scene->getGameState(), SceneRoulette::Closed);
    EXPECT_FALSE(scene->readyButton()->isVisible());
    EXPECT_FLOAT_EQ(scene->chipBoard()->getPositionY(), -45);
    EXPECT_EQ(scene->ownChipsLabel()->getString(), "$30");
    EXPECT_NE(scene->seatChipColor(kOwnSeat), 0);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BEGIN), 0u)
        << "a new round is heard only once the table's state is known";
    // Slot n shows the value at index n - 1, in the short form; the label is the chip's child with
    // tag 1.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(dynamic_cast<engine::Label*>(scene->boardChip(n)->getChildByTag(1))->getString(),
                  L::simpStrFromNum(scene->getChipValues()[static_cast<std::size_t>(n - 1)]));
    host.touchBegan(slot(1));
    host.touchEnded(slot(1));
    EXPECT_TRUE(sent().empty()) << "no chip moves before the betting opens";

    openBetting();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BEGIN), 1u);
    leaveRoom();
    // Handlers live in the shared Net instance and not in the scene, so one left behind would
    // still be called for a scene the player has left.
    for (std::uint16_t id2 :
         {ID2_G2C_ROULETTE_ROOM_INFO, ID2_G2C_ROULETTE_BEGIN, ID2_G2C_ROULETTE_BET, ID2_G2C_ROULETTE_CHANGE_BET,
          ID2_G2C_ROULETTE_UNDO_BET, ID2_G2C_ROULETTE_BET_OVER, ID2_G2C_ROULETTE_ROLL})
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROULETTE, id2), 0u) << id2;
}

TEST_F(SceneRouletteTest, OpenBettingShowsTheBoardCountsDownAndSendsReadyWhenTheTimeIsUp) {
    join(801, 3);
    join(802, 4);
    // Five seconds left, with seat 4 already done; its view must show no timer while the other two
    // count down.
    roomInfo(roulette_state_betting, 5, {}, {}, {4});
    // Gives the board time to finish sliding up from -45 to 65.
    host.advance(0.3);
    EXPECT_EQ(scene->getGameState(), SceneRoulette::Betting);
    EXPECT_FLOAT_EQ(scene->chipBoard()->getPositionY(), 65);
    EXPECT_TRUE(scene->readyButton()->isVisible());
    EXPECT_FALSE(scene->waitingOverlay()->isVisible());
    EXPECT_GT(view(kOwnSeat)->getTimer(), 4);
    EXPECT_GT(view(3)->getTimer(), 4);
    EXPECT_EQ(view(4)->getTimer(), 0) << "seat 4 is done betting";
    EXPECT_TRUE(sent(ID2_C2G_ROULETTE_READY).empty());
    // 5.3 s have passed in all, so the countdown of 5 has run out and the scene reports ready
    // without a tap.
    host.advance(5);
    EXPECT_EQ(sent(ID2_C2G_ROULETTE_READY).size(), 1u) << "the local countdown ran out";

    host.tapPath("BtnReady");
    // The earlier ready packet was removed when it was read, so this one comes from the tap.
    EXPECT_EQ(sent(ID2_C2G_ROULETTE_READY).size(), 1u);
    msg_g2c_roulette_bet_over over;
    // The server's bet-over message for the own seat is what closes the board.
    over.set_pos(kOwnSeat);
    receive(ID2_G2C_ROULETTE_BET_OVER, 0, &over);
    host.advance(0.3);
    EXPECT_EQ(scene->getGameState(), SceneRoulette::Closed);
    EXPECT_FALSE(scene->readyButton()->isVisible());
    EXPECT_FLOAT_EQ(scene->chipBoard()->getPositionY(), -45);

    // Someone who meets the table in mid-roll cannot bet, so the overlay covers the wait.
    roomInfo(roulette_state_rolling, 0);
    EXPECT_TRUE(scene->waitingOverlay()->isVisible());
}

TEST_F(SceneRouletteTest, TheBoardDimsWhatTheBalanceOrTheLimitRulesOut) {
    openBetting();
    EXPECT_EQ(scene->getUnaffordableSlots(), (std::vector<int>{4, 5})) << "balance 30";
    EXPECT_TRUE(dimmed(4) && dimmed(5) && !dimmed(3));
    // A grey chip still reacts to touch: it explains itself with a message box and is not picked
    // up.
    host.touchBegan(slot(4));
    host.touchEnded(slot(4));
    host.frame();
    EXPECT_EQ(messageBox(), Strings::instance().val("common_chips_not_enough"));
    EXPECT_FALSE(scene->draggedChipSprite()->isVisible());
    host.touchBegan(slot(1));
    host.touchEnded(slot(1));
    EXPECT_FALSE(scene->draggedChipSprite()->isVisible()) << "the box takes the touches while it is shown";
    ASSERT_TRUE(host.tapPath("Message/BtnOK"));
    // Lets the box finish closing, since it would otherwise swallow the next touches.
    host.advance(0.5);

    // With 1000 chips the balance rules nothing out, so from here the dimming comes from the limit
    // alone.
    balance(1000);
    betAnswer(kOwnSeat, L::kRed, 50);
    betAnswer(kOwnSeat, L::kBlack, 45);
    EXPECT_EQ(scene->myBetTotal(), 95);
    EXPECT_EQ(scene->getOverLimitSlots(), (std::vector<int>{3, 4, 5})) << "5 more reaches the limit of 100";
    // A second bet on black adds to the first: 50 + 45 + 1 is 96, so the 5 would make 101 and goes
    // grey, while the 1 still fits.
    betAnswer(kOwnSeat, L::kBlack, 1);
    EXPECT_EQ(scene->getOverLimitSlots(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(dimmed(2) && !dimmed(1));
    host.touchBegan(slot(2));
    host.touchEnded(slot(2));
    host.frame();
    EXPECT_EQ(messageBox(), Strings::instance().val("r_bet_exceed_extreme_limit"));
    ASSERT_TRUE(host.tapPath("Message/BtnOK"));
    host.advance(0.5);
    // Drops the sounds made so far, so the next check sees just the pick-up.
    sounds();
    host.touchBegan(slot(1));
    EXPECT_TRUE(scene->draggedChipSprite()->isVisible()) << "the 1 still fits";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/Chips_PickUp.mp3"}));
    host.touchEnded(slot(1));
}

TEST_F(SceneRouletteTest, ABoardChipDroppedOnTheTableBetsAndWaitsForTheAnswer) {
    openBetting();
    // Slot 2 holds the 5, the amount expected in the packet below.
    dragChipTo(slot(2), numberCentre(17));
    auto bets = sent(ID2_C2G_ROULETTE_BET);
    ASSERT_EQ(bets.size(), 1u);
    const auto bet = bets[0].as<msg_c2g_roulette_bet>();
    EXPECT_EQ(bet.comb(), L::combOf(kOwnSeat, L::maskOfNumber(table(17))));
    EXPECT_EQ(bet.bet(), 5);
    engine::Sprite* waiting = scene->myChipSprite(L::maskOfNumber(table(17)));
    ASSERT_TRUE(waiting);
    // A chip waiting for its answer is drawn half transparent; the accepted answer makes it solid
    // and only then is the bet counted.
    EXPECT_EQ(waiting->getOpacity(), 150);
    EXPECT_FALSE(scene->draggedChipSprite()->isVisible());

    sounds();
    betAnswer(kOwnSeat, L::maskOfNumber(table(17)), 5);
    EXPECT_EQ(waiting->getOpacity(), 255);
    EXPECT_EQ(scene->getMyBets().at(L::maskOfNumber(table(17))), 5);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/Chips_BetSmall.mp3"}));

    dragChipTo(slot(3), numberCentre(20));
    ASSERT_EQ(sent(ID2_C2G_ROULETTE_BET).size(), 1u);
    // Counts the children of the layer the chips lie in while the refused chip is still waiting
    // there. The refusal takes that one away and adds a flying one, so the count holds until the
    // flight ends after 0.3 s and then falls by one.
    const std::size_t before = scene->getChildren().at(2)->getChildrenCount();
    betAnswer(kOwnSeat, L::maskOfNumber(table(20)), 10, 47);
    EXPECT_FALSE(scene->myChipSprite(L::maskOfNumber(table(20)))) << "a refused place never bet is cleared";
    EXPECT_EQ(scene->getChildren().at(2)->getChildrenCount(), before) << "one chip flies back in its place";
    host.advance(0.3 + kFrame);
    EXPECT_EQ(scene->getChildren().at(2)->getChildrenCount(), before - 1);
    // The accepted 5 on 17 remains; the refused 10 was not added.
    EXPECT_EQ(scene->myBetTotal(), 5);
}

TEST_F(SceneRouletteTest, ABoardChipDroppedOffTheTableTakesBackOnlyTheSeat) {
    openBetting();
    // The chip is let go beside the table, where no bet is found.
    drag(slot(1), {120, 600});
    auto takeBacks = sent(ID2_C2G_ROULETTE_UNDO_BET);
    ASSERT_EQ(takeBacks.size(), 1u);
    // A chip from the board has no earlier place to name, so the mask is zero and just the seat
    // bits are set.
    EXPECT_EQ(takeBacks[0].as<msg_c2g_roulette_undo_bet>().comb(), L::combOf(kOwnSeat, 0));
    EXPECT_TRUE(scene->getMyBets().empty());
    EXPECT_TRUE(sent(ID2_C2G_ROULETTE_BET).empty());
}

TEST_F(SceneRouletteTest, AChipMovedToAnotherPlaceSendsOneMoveAndARefusalPutsItBack) {
    openBetting();
    const std::int64_t seventeen = L::maskOfNumber(table(17)), twenty = L::maskOfNumber(table(20));
    dragChipTo(slot(2), numberCentre(17));
    betAnswer(kOwnSeat, seventeen, 5);
    // Clears the packets of placing the bet, so that the move can be counted alone.
    sent();
    engine::Sprite* old = scene->myChipSprite(seventeen);
    // Picks the chip up from where it lies on the table, not from the board, which makes the drop
    // a move.
    dragChipTo(old->getPosition(), numberCentre(20));
    auto moves = sent(ID2_C2G_ROULETTE_CHANGE_BET);
    ASSERT_EQ(moves.size(), 1u);
    const auto move = moves[0].as<msg_c2g_roulette_change_bet>();
    EXPECT_EQ(move.bet_from(), L::combOf(kOwnSeat, seventeen));
    EXPECT_EQ(move.bet_to(), L::combOf(kOwnSeat, twenty));
    // The old sprite is hidden, not removed, so a refusal can bring it back as it was.
    EXPECT_EQ(old->getOpacity(), 0) << "the old place looks empty until the answer";

    msg_g2c_roulette_change_bet answer;
    answer.set_bet_from(move.bet_from());
    answer.set_bet_to(move.bet_to());
    // Any result but a full return would lose the bet: after this refusal the 5 must be on 17
    // again and the waiting chip on 20 gone.
    receive(ID2_G2C_ROULETTE_CHANGE_BET, 50, &answer);
    EXPECT_EQ(old->getOpacity(), 255);
    EXPECT_FALSE(scene->myChipSprite(twenty));
    EXPECT_EQ(scene->getMyBets(), (std::map<std::int64_t, std::int64_t>{{seventeen, 5}}));

    // The second drag has the same start and end, so the answer built above fits it too; this time
    // it carries the accepting code.
    dragChipTo(old->getPosition(), numberCentre(20));
    receive(ID2_G2C_ROULETTE_CHANGE_BET, common::code::kRouletteMoveAccepted, &answer);
    EXPECT_FALSE(scene->myChipSprite(seventeen));
    ASSERT_TRUE(scene->myChipSprite(twenty));
    EXPECT_EQ(scene->myChipSprite(twenty)->getOpacity(), 255);
    EXPECT_EQ(scene->getMyBets(), (std::map<std::int64_t, std::int64_t>{{twenty, 5}}));

    // Names a place where the local player does have a bet, but with seat 3 in the combination.
    // The seat must be compared as well as the mask, or this message would move the wrong chip.
    msg_g2c_roulette_change_bet foreign;
    foreign.set_bet_from(L::combOf(3, twenty));
    foreign.set_bet_to(L::combOf(3, seventeen));
    receive(ID2_G2C_ROULETTE_CHANGE_BET, common::code::kRouletteMoveAccepted, &foreign);
    EXPECT_EQ(scene->getMyBets(), (std::map<std::int64_t, std::int64_t>{{twenty, 5}})) << "another seat's move";
}

TEST_F(SceneRouletteTest, TakeBacksRemoveTheChipOrRestoreIt) {
    openBetting();
    betAnswer(kOwnSeat, L::kRed, 10);
    engine::Sprite* red = scene->myChipSprite(L::kRed);
    ASSERT_TRUE(red);
    // Dragging a table chip off the table asks for it back, and this time the packet names its
    // place as well as the seat.
    drag(red->getPosition(), {100, 500});
    auto takeBacks = sent(ID2_C2G_ROULETTE_UNDO_BET);
    ASSERT_EQ(takeBacks.size(), 1u);
    EXPECT_EQ(takeBacks[0].as<msg_c2g_roulette_undo_bet>().comb(), L::combOf(kOwnSeat, L::kRed));
    msg_g2c_roulette_undo_bet answer;
    answer.set_comb(L::combOf(kOwnSeat, L::kRed));
    answer.set_bet(10);
    // Refused: the chip shows again and its 10 still counts.
    receive(ID2_G2C_ROULETTE_UNDO_BET, 52, &answer);
    EXPECT_EQ(red->getOpacity(), 255);
    EXPECT_EQ(scene->myBetTotal(), 10);
    // The same answer with the accepting code removes both the sprite and the amount.
    receive(ID2_G2C_ROULETTE_UNDO_BET, common::code::kRouletteTakeBackAccepted, &answer);
    EXPECT_FALSE(scene->myChipSprite(L::kRed));
    EXPECT_TRUE(scene->getMyBets().empty());
}

TEST_F(SceneRouletteTest, OtherPlayersChipsFlyFromTheirSeatsAndBack) {
    join(801, 3);
    // Of these four bets one adds to the other players' chips: seat 3 is taken, the red bet of the
    // own seat is not another player's, seat 1 is empty and seat 6 lies beyond the five seats.
    roomInfo(roulette_state_betting, 60,
             {L::combOf(3, L::kOdd), L::combOf(kOwnSeat, L::kRed), L::combOf(1, L::kRed), L::combOf(6, L::kRed)});
    EXPECT_EQ(scene->otherChipCount(), 1u) << "only seated other players' chips";
    ASSERT_TRUE(scene->otherChipSprite(L::combOf(3, L::kOdd)));
    EXPECT_EQ(scene->otherChipSprite(L::combOf(3, L::kOdd))->getPictureName(),
              "GUI/Room/Chip_" + std::to_string(scene->seatChipColor(3)) + ".png");

    betAnswer(3, 0x240000, 50);
    engine::Sprite* split = scene->otherChipSprite(L::combOf(3, 0x240000));
    ASSERT_TRUE(split);
    // The chip needs 0.3 s to fly from the seat; the 6 points allowed below leave room for it to
    // lie slightly off the exact centre.
    host.advance(0.3 + kFrame);
    EXPECT_LT(split->getPosition().distance(scene->tableGeometry().centerPositionOfBetComb(0x240000)), 6);
    betAnswer(3, 0x240000, 50);
    host.advance(0.3 + kFrame);
    // The two are the odd bet from the room info and the 17 and 20 pair; the second 50 adds no
    // sprite.
    EXPECT_EQ(scene->otherChipCount(), 2u) << "a second chip on a shown place joins it";

    msg_g2c_roulette_undo_bet takeBack;
    takeBack.set_comb(L::combOf(3, 0x240000));
    // The sum of both 50s, since the joined chip is taken back as one.
    takeBack.set_bet(100);
    receive(ID2_G2C_ROULETTE_UNDO_BET, common::code::kRouletteTakeBackAccepted, &takeBack);
    EXPECT_EQ(scene->otherChipCount(), 1u);
    betAnswer(1, L::kBlack, 5);
    EXPECT_EQ(scene->otherChipCount(), 1u) << "nobody sits in seat 1";

    msg_g2c_player_leave_room leave;
    leave.set_uid(801);
    const int colour = scene->seatChipColor(3);
    // Leaving is a message of the room group. It must clear that seat's chips and give up its
    // colour, which then reads 0.
    gate.send(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE, 0, &leave);
    EXPECT_EQ(scene->otherChipCount(), 0u);
    EXPECT_EQ(scene->seatChipColor(3), 0);
    join(802, 3);
    EXPECT_NE(scene->seatChipColor(3), 0);
    (void)colour;
}

TEST_F(SceneRouletteTest, AHistoryOfTwentyFiveShowsTheLastTwentyNewestAtTheRight) {
    // Result numbers 1 to 25, oldest first. Label 0 shows the newest, so label 19 shows 25 - 19 =
    // 6.
    std::vector<int> numbers;
    for (int i = 1; i <= 25; ++i)
        numbers.push_back(i);
    roomInfo(roulette_state_betting, 60, {}, numbers);
    const auto& labels = scene->historyLabels();
    EXPECT_EQ(labels[0]->getString(), L::numberText(25));
    EXPECT_EQ(labels[19]->getString(), L::numberText(6));
    EXPECT_GT(labels[0]->getPositionX(), labels[19]->getPositionX());

    msg_g2c_roulette_begin round;
    // The begin message brings the result of the round before, which enters at label 0 and pushes
    // the others along by one; result number 1 reads "0".
    round.set_lastnumber(1);
    receive(ID2_G2C_ROULETTE_BEGIN, 0, &round);
    EXPECT_EQ(labels[0]->getString(), "0");
    EXPECT_EQ(labels[1]->getString(), L::numberText(25));
    EXPECT_EQ(labels[19]->getString(), L::numberText(7)) << "the oldest falls off";

    // A room info replaces the history instead of adding to it. With three numbers, labels from
    // the fourth on must be emptied of their former text.
    roomInfo(roulette_state_betting, 60, {}, {2, table(1), table(2)});
    EXPECT_EQ(labels[0]->getString(), "2");
    EXPECT_EQ(labels[1]->getString(), "1");
    EXPECT_EQ(labels[2]->getString(), "00");
    EXPECT_EQ(labels[3]->getString(), "");
    EXPECT_EQ(labels[1]->getTextColor().r, 230) << "1 is red";
}

TEST_F(SceneRouletteTest, ASpinWithoutWinnersEndsTheResultTwoSecondsAfterTheWheel) {
    openBetting();
    betAnswer(kOwnSeat, L::kRed, 10);
    // Number 20 is black, so the bet on red loses and nobody is paid.
    spin(table(20));
    EXPECT_EQ(scene->getGameState(), SceneRoulette::Closed);
    host.advance(8 + kFrame);
    bool boardShown = false;
    // Looks for the result board by its type among the children of the layer.
    for (const auto& child : scene->getChildren().at(2)->getChildren())
        boardShown = boardShown || dynamic_cast<RouletteComponent::ResultBoard*>(child.get());
    EXPECT_TRUE(boardShown) << "the result board after 8 s";
    // Comes to seven frames before 14 s, which is 12 s of wheel and 2 s of pause; the next ten
    // frames end just after it.
    host.advance(4 + 2 - 8 * kFrame);
    EXPECT_TRUE(sent(ID2_C2G_ROULETTE_RESULT_END).empty());
    host.advance(10 * kFrame);
    EXPECT_EQ(sent(ID2_C2G_ROULETTE_RESULT_END).size(), 1u);
    EXPECT_TRUE(scene->waitingOverlay()->isVisible());
    EXPECT_FALSE(scene->myChipSprite(L::kRed)) << "the losing chip slid off";

    msg_g2c_roulette_begin round;
    round.set_lastnumber(table(20));
    // A new round clears the bets and starts a fresh 60 s countdown, although the message itself
    // carries nothing but the last number.
    receive(ID2_G2C_ROULETTE_BEGIN, 0, &round);
    EXPECT_FALSE(scene->waitingOverlay()->isVisible());
    EXPECT_EQ(scene->getGameState(), SceneRoulette::Betting);
    EXPECT_TRUE(scene->getMyBets().empty());
    EXPECT_NEAR(view(kOwnSeat)->getTimer(), 60, 0.1);
}

TEST_F(SceneRouletteTest, AWinningSpinPaysTheChipsAndCountsTheWinBeforeTheResultEnds) {
    join(801, 3);
    openBetting();
    betAnswer(kOwnSeat, L::kRed, 10);
    betAnswer(kOwnSeat, L::kBlack, 10);
    betAnswer(3, L::maskOfNumber(table(3)), 5);
    // The amounts match the odds: 10 on red at 2 is 20, and 5 on a single number at 36 is 180. The
    // own bet on black is not among the winners and is lost.
    spin(table(3), {{L::combOf(kOwnSeat, L::kRed), 20}, {L::combOf(3, L::maskOfNumber(table(3))), 180}});
    // The wheel is done after 12 s and the payout starts; one second into it the local player's
    // counter must be on the layer.
    host.advance(12 + 1 + kFrame);
    bool counter = false;
    for (const auto& child : scene->getChildren().at(2)->getChildren())
        counter = counter || dynamic_cast<RouletteComponent::Counter*>(child.get());
    EXPECT_TRUE(counter) << "the local player's win counts up after the first second of the payout";
    EXPECT_TRUE(sent(ID2_C2G_ROULETTE_RESULT_END).empty());
    // Two winning seats at about 2 s each end near 16 s, and the clock now stands just past 17 s.
    host.advance(4);
    EXPECT_EQ(sent(ID2_C2G_ROULETTE_RESULT_END).size(), 1u) << "about 2 s per winning seat";
}

} // namespace
