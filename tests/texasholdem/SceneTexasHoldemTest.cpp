/*
 * Plays a Hold'em room from the server's side: the fixture builds server messages and pushes them
 * through a gate, and the tests read back the widgets, the scene's record of the hand and the bets
 * it sends. A test enters the room, sends a room info message and then usually begins a hand; the
 * begin message has no handler until the room info has arrived, so that order matters. The clock
 * is manual, so tests advance time past animations themselves. Messages use seat numbers but
 * widgets use view numbers: with the local player in seat 2 of six, seat 3 is view 1 and seat 1 is
 * view 5.
 */
#include "games/texasholdem/SceneTexasHoldem.h"
#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "PB/message.pb.h"
#include "RoomSceneTest.h"
#include "core/Items.h"
#include "core/Poker.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using test_support::Packet;
using Scene = SceneTexasHoldem;
using Pots = std::vector<std::int64_t>;

// A card is one byte, with the suit in the high four bits and the point in the low four. S | A is
// 0x4E: suit 4, point 14.
constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
// The ace counts 14, above the king, so valid points run from 2 to 14 and a low half of 15, as in
// 0x1F, is no card.
constexpr unsigned char J = 11, Q = 12, K = 13, A = 14;

// A level 1 Hold'em room (blinds 10 / 20) on the manual clock; the local player sits in seat 2,
// others join in seats 3, 4 and 5.
class TexasHoldemRoomTest : public test_support::RoomSceneTest<SceneTexasHoldem> {
public:
    // One player's line in a room info message. It is public because GatherCase, outside the
    // class, names it. The tests fill it by position, so the field order matters: chips still
    // behind, then the bet over the whole hand, then the part of it made in the current round.
    struct Seat {
        std::uint32_t seat;
        E_TEXASHOLDEM_PLAYER_STATE state;
        std::uint64_t chips, total, round;
    };

protected:
    static constexpr std::int32_t kOwnUid = 500;

    TexasHoldemRoomTest() : RoomSceneTest(kOwnUid) { seatInRoom(e_game_type_texasholdem, 3); }

    // Puts the scene on the host and seats three opponents, whose uids are 600 plus the seat, so
    // that leave(603) later removes seat 3. The ASSERT ends only this function, not the test that
    // called it.
    void enter() {
        scene = Scene::create();
        ASSERT_TRUE(scene);
        host.run(scene);
        for (int seat = 3; seat <= 5; ++seat)
            join(600 + seat, seat);
        // Taking the packets sent while entering uses them up, so that a later look at the gate
        // finds just what the test itself provoked.
        gate.sent();
    }
    // This overload hides the base class's join, so the call has to name the base to reach the
    // version with the player's details.
    void join(std::int32_t uid, std::int32_t seat) { RoomSceneTest::join(uid, seat, {1, 1, 5000, 2, 0}); }

    void roomInfo(E_TEXASHOLDEM_STATE state, const std::vector<Seat>& seats,
                  const std::vector<unsigned char>& board = {}, const Pots& pools = {0}, const Pots& left = {}) {
        // The dealer and blinds are fixed at seats 5, 4 and 3 here; a test that needs others
        // passes them to begin. The default pools hold one pool of zero, the state of a hand whose
        // bets have not been gathered yet.
        msg_g2c_texasholdem_room_info message;
        message.set_state(state);
        message.set_time_left(10);
        message.set_dealerseatid(5);
        message.set_smallblindsid(4);
        message.set_bigblindsid(3);
        for (unsigned char card : board)
            message.add_publiccards(card);
        for (const Seat& seat : seats) {
            auto* info = message.add_playerbetinfos();
            info->set_seatid(seat.seat);
            info->set_playerstate(seat.state);
            info->set_inputbets(seat.chips);
            info->set_totalbets(seat.total);
            info->set_curroundbets(seat.round);
        }
        // A pool carries its own index, the number by which a result message later says which pots
        // a winner takes.
        for (std::size_t i = 0; i < pools.size(); ++i) {
            auto* pool = message.add_betspools();
            pool->set_index(static_cast<std::uint32_t>(i));
            pool->set_bets(static_cast<std::uint64_t>(pools[i]));
        }
        for (std::int64_t bet : left)
            message.add_currndleavepbets(static_cast<std::uint64_t>(bet));
        gate.send(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_ROOM_INFO, 0, &message);
    }
    // A room info with no bets and no cards. Tests send it before begin because the scene
    // registers the handlers for hand messages only when a room info arrives.
    void waitingRoom() { roomInfo(E_TEXASHOLDEM_STATE_WAITBEGIN, {}); }
    // Seats 2..5 with the given chips; dealer 5, small blind 4, big blind 3.
    void begin(const std::map<std::uint32_t, std::uint64_t>& stacks, std::vector<unsigned char> hole = {H | A, S | A},
               std::uint32_t dealer = 5, std::uint32_t small = 4, std::uint32_t big = 3) {
        // The stacks are the chips before the blinds are posted: a small blind given 990 is
        // expected to hold 980 afterwards. The seats used as blinds should be among the stacks.
        msg_g2c_texasholdem_begin message;
        message.set_dealerseatid(dealer);
        message.set_smallblindsid(small);
        message.set_bigblindsid(big);
        for (unsigned char card : hole)
            message.add_cards(card);
        for (const auto& [seat, chips] : stacks) {
            auto* input = message.add_pupdateinputinfos();
            input->set_seatid(seat);
            input->set_bets(chips);
        }
        gate.send(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN, 0, &message);
    }
    void canBet(std::uint32_t seat) {
        msg_g2c_texasholdem_canbet_notify message;
        message.set_seatid(seat);
        gate.send(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY, 0, &message);
    }
    // The chips are what the seat adds now, not its total: after a blind of 20, bet(2, 240) brings
    // seat 2 to 260. A fold leaves the bets field unset, just as the scene's own fold message
    // does.
    void bet(std::uint32_t seat, std::uint64_t chips, bool fold = false) {
        msg_g2c_texasholdem_bet message;
        message.set_seatid(seat);
        message.set_isdiscard(fold ? 1 : 0);
        if (!fold)
            message.set_bets(chips);
        gate.send(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BET, 0, &message);
    }
    // Cards go out unchecked, so a test can also send counts and values that the scene must
    // refuse.
    void nextCards(const std::vector<unsigned>& cards) {
        msg_g2c_texasholdem_next_card message;
        for (unsigned card : cards)
            message.add_publiccards(card);
        gate.send(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_NEXT_CARD, 0, &message);
    }
    // The pots are indexes into the pools of the room info, counted from 0, and won is the sum
    // this winner receives, not the size of the pots.
    struct Winner {
        std::uint32_t seat;
        std::uint64_t won;
        std::vector<unsigned char> cards;
        std::vector<std::uint32_t> pots;
    };
    void result(const std::vector<Winner>& winners) {
        msg_g2c_texasholdem_result message;
        for (const Winner& winner : winners) {
            auto* info = message.add_cards();
            info->set_seatid(winner.seat);
            info->set_winbets(winner.won);
            for (unsigned char card : winner.cards)
                info->add_cards(card);
            for (std::uint32_t pot : winner.pots)
                info->add_betpoolidx(pot);
        }
        gate.send(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_RESULT, 0, &message);
    }

    // The bets the local player sent since the last call.
    std::vector<msg_c2g_texasholdem_bet> sentBets() {
        // Reading the gate consumes the packets, so a test that needs to look at the same bets
        // twice has to keep the returned vector.
        std::vector<msg_c2g_texasholdem_bet> bets;
        for (const Packet& packet : gate.sent(ID1_CG_TEXASHOLDEM, ID2_C2G_TEXASHOLDEM_BET))
            bets.push_back(packet.as<msg_c2g_texasholdem_bet>());
        return bets;
    }
    // The lookup throws if the local player has no record in the hand, so call it only once a
    // begin or room info message has listed seat 2.
    const Scene::GamePlayInfo& own() const { return scene->getHandTable().at(kOwnSeat); }
    const Scene::GameInfo& info() const { return scene->getGameInfo(); }
    std::string button(int i) const { return scene->getActionButton(i)->getOpString(); }
    // The fold button stands for the whole menu here; that the raise button may be shown but
    // disabled is checked separately.
    bool actionsShown() const { return scene->getActionButton(0)->isVisible(); }
    bool preSelectsShown() const { return scene->getPreSelectBox(0)->isVisible(); }
};

// Builds the scene by hand instead of through enter, which would use up the request that the first
// check looks for.
TEST_F(TexasHoldemRoomTest, EnteringAsksForTheStateAndTakesHandMessagesOnlyAfterIt) {
    scene = Scene::create();
    ASSERT_TRUE(scene);
    host.run(scene);
    EXPECT_EQ(gate.sent(ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED).size(), 1u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_ROOM_INFO), 1u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN), 0u);
    EXPECT_EQ(scene->getSeatViews().size(), 6u);
    EXPECT_EQ(scene->getBlindLabel()->getString(), val("th_blind") + " $20");
    EXPECT_EQ(scene->getOwnChipsLabel()->getString(), "$500") << "the table stack until the server speaks";
    // Views 0 and 3 share the same x and face each other across the table; view 0 belongs to the
    // local player.
    EXPECT_EQ(scene->getSeatViews()[0]->getPosition(), engine::Vec2(320, 200));
    EXPECT_EQ(scene->getSeatViews()[3]->getPosition(), engine::Vec2(320, 790));
    EXPECT_EQ(scene->getCommunityCard(4)->getPosition(), engine::Vec2(510, 506));

    waitingRoom();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN), 1u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_RESULT), 1u);
    // A second room info must replace the handlers. If they were added instead, one bet message
    // would be handled twice and its chips taken twice.
    waitingRoom();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BET), 1u) << "replaced, not added";

    // Leaving must take back the room info handler as well as the five that came with the first
    // room info.
    leaveRoom();
    for (std::uint16_t id2 :
         {ID2_G2C_TEXASHOLDEM_ROOM_INFO, ID2_G2C_TEXASHOLDEM_BEGIN, ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY,
          ID2_G2C_TEXASHOLDEM_NEXT_CARD, ID2_G2C_TEXASHOLDEM_BET, ID2_G2C_TEXASHOLDEM_RESULT})
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_TEXASHOLDEM, id2), 0u) << id2;
}

// Levels 0 and 6 lie just outside the table, and create returns null for them. The loop leaves the
// local player's level at 6, which does not disturb the last check because levelStakes is given
// its level as an argument.
TEST_F(TexasHoldemRoomTest, ALevelOutsideTheTableMakesNoRoom) {
    for (int level : {0, 6}) {
        me->roomLevel = level;
        EXPECT_FALSE(Scene::create()) << level;
    }
    std::int64_t big = 0, stack = 0;
    ASSERT_TRUE(Scene::levelStakes(5, big, stack));
    EXPECT_EQ(big, 200000);
    EXPECT_EQ(stack, 5000000);
}

TEST_F(TexasHoldemRoomTest, TheBlindsArePostedAndTwelveStepsDealTheHoleCardsFromTheSmallBlind) {
    enter();
    waitingRoom();
    // Seat 3 is the big blind with only 15 chips.
    begin({{2, 480}, {3, 15}, {4, 990}, {5, 1000}});
    const auto& table = scene->getHandTable();
    // The small blind's 990 loses 10. Seat 3 can pay just 15 of its 20, yet its total is recorded
    // as 20, so the others still have to match a full big blind.
    EXPECT_EQ(table.at(4).chips, 980);
    EXPECT_EQ(table.at(4).totalBets, 10);
    EXPECT_EQ(table.at(3).chips, 0);
    EXPECT_EQ(table.at(3).state, Scene::AllIn);
    EXPECT_EQ(table.at(3).totalBets, 20) << "the full blind, whatever the stack";
    EXPECT_EQ(info().highestBet, 20);
    EXPECT_EQ(info().gameState, Scene::DealHoleCards);
    EXPECT_TRUE(scene->getDealerButton()->isVisible());
    EXPECT_EQ(scene->getDealerButton()->getPosition(), engine::Vec2(250, 672)) << "seat 5 shows at view 3";
    // The index is a view, not a seat: view 1 is seat 3 with the big blind and view 2 is seat 4
    // with the small blind.
    EXPECT_EQ(scene->getSeatBetLabel(1)->getString(), "20");
    EXPECT_EQ(scene->getSeatMark(1)->getPictureName(), Scene::kMarkAllInPicture);
    EXPECT_EQ(scene->getSeatBetLabel(2)->getString(), "10");

    // The all-in big blind shows its cards at once. The deal goes from the small blind (seat 4)
    // to seat 2, past the empty seats 1 and 0, round to seat 5: left cards, then right ones.
    EXPECT_TRUE(scene->getHoleCard(1, 0)->isVisible());
    EXPECT_FALSE(scene->getHoleCard(2, 0)->isVisible());
    // Holds the cards in the order they first become visible, written as view then card, so "20"
    // is the left card of view 2. View 1 is left out because the all-in player's cards are visible
    // before the dealing starts.
    std::vector<std::string> order;
    for (int step = 0; step < 8; ++step) {
        host.advance(Scene::kDealCardSeconds + kFrame);
        for (int view = 0; view < 4; ++view)
            for (int card = 0; card < 2; ++card)
                if (view != 1 && scene->getHoleCard(view, card)->isVisible() &&
                    std::find(order.begin(), order.end(), std::to_string(view) + std::to_string(card)) == order.end())
                    order.push_back(std::to_string(view) + std::to_string(card));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"20", "00", "30", "21", "01", "31"}));
    // The count covers two cards for six seats, so empty seats and the all-in seat are included
    // although just six cards appeared one by one.
    EXPECT_EQ(info().dealCount, 12);
    EXPECT_TRUE(scene->getHoleCard(0, 0)->isFaceUp()) << "the local player sees their cards";
    EXPECT_EQ(scene->getHoleCard(0, 1)->getCardSuit(), 4);
    // Visible does not mean face up: an opponent's cards lie on the table with their backs
    // showing.
    EXPECT_FALSE(scene->getHoleCard(1, 0)->isFaceUp());
}

TEST_F(TexasHoldemRoomTest, TheMenuOffersCheckCallOrAllInAndTheSliderWorksInHandTotals) {
    enter();
    waitingRoom();
    // Dealer 4, small blind 3 and big blind 2 make the local player the big blind, with 20 in and
    // 480 behind.
    begin({{2, 500}, {3, 500}, {4, 500}, {5, 500}}, {H | A, S | A}, 4, 3, 2);
    host.advance(3);
    canBet(2);
    ASSERT_TRUE(actionsShown());
    EXPECT_EQ(own().totalBets, 20);
    EXPECT_EQ(button(0), val("th_fold"));
    EXPECT_EQ(button(1), val("th_check")) << "the big blind owes nothing";
    EXPECT_EQ(button(2), val("th_raise_to"));
    // The first tap opens the slider and turns the button into OK; the second tap, further down,
    // sends the chosen amount.
    tap("BtnRaise");
    auto* slider = scene->getRaiseSlider();
    EXPECT_TRUE(slider->isVisible());
    // The slider counts totals for the hand, not chips to add: the lowest raise is 10 above the
    // bet of 20, and the highest is 480 behind plus the 20 already in.
    EXPECT_EQ(slider->getMinValue(), 30);
    EXPECT_EQ(slider->getMaxValue(), 500);
    EXPECT_EQ(slider->getStride(), 10);
    EXPECT_EQ(button(2), "OK");
    const engine::Vec2 ball = slider->convertToWorldSpace(slider->getBall()->getPosition());
    host.touchBegan(ball);
    // Half the track is halfway from 30 to 500, which is 265. That lies midway between the steps
    // 260 and 270, and a tie goes to the lower one.
    host.touchEnded(ball + engine::Vec2(0, TexasHoldemComponent::RaiseSlider::kTrack / 2));
    EXPECT_EQ(slider->getCurrentValue(), 260);
    tap("BtnRaise");
    auto bets = sentBets();
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0].bets(), 240u) << "260 in all, 20 already in";
    // The menu closes on sending, before the server has answered, so a second tap cannot send
    // another bet.
    EXPECT_FALSE(actionsShown()) << "one action per turn";
    EXPECT_FALSE(slider->isVisible());

    // The server's echo is what moves the chips: 480 less 240 leaves 240, and the round's bet
    // becomes 260 with the blind included.
    bet(2, 240);
    EXPECT_EQ(own().chips, 240);
    EXPECT_TRUE(scene->getRoundMark(0)->isVisible());
    EXPECT_EQ(scene->getRoundBetLabel(0)->getString(), "260");
    EXPECT_TRUE(preSelectsShown()) << "waiting for the next turn";

    bet(3, 490); // the small blind goes all in to 500
    canBet(2);
    // The small blind stands at 500 and the local player at 260, so 240 is owed, exactly what is
    // left. Calling is then going all in, and there is nothing to raise with.
    EXPECT_EQ(button(1), val("th_all_in")) << "a call would take every chip";
    EXPECT_FALSE(scene->getActionButton(2)->isEnabled());
    tap("BtnCall");
    bets = sentBets();
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0].bets(), 240u);
}

// Here the local player is no blind and has nothing in, so the call is the full 20. The fold must
// carry the discard flag and no bets at all, which has_bets can tell apart from a bet of zero.
TEST_F(TexasHoldemRoomTest, CallSendsTheDifferenceAndFoldSendsTheDiscard) {
    enter();
    waitingRoom();
    begin({{2, 500}, {3, 500}, {4, 500}, {5, 500}});
    host.advance(3);
    canBet(2);
    EXPECT_EQ(button(1), val("th_call"));
    tap("BtnCall");
    auto bets = sentBets();
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0].bets(), 20u);
    bet(2, 20);
    canBet(2);
    tap("BtnFold");
    bets = sentBets();
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0].isdiscard(), 1u);
    EXPECT_FALSE(bets[0].has_bets());
    // The cards are checked for gray after the server has confirmed the fold, since the hand
    // changes on its messages.
    bet(2, 0, true);
    EXPECT_TRUE(scene->getHoleCard(0, 0)->isGray());
}

// A box ticked during another player's turn is carried out when canBet names the local player. A
// check and a fold both read as 0 bets, because an unset field reads as 0, so the discard flag
// tells them apart.
TEST_F(TexasHoldemRoomTest, PreSelectionsActAsSoonAsTheTurnComes) {
    const struct {
        const char* box;
        std::uint64_t raise; // what the small blind adds to its 10 before the turn comes round
        bool menu;           // the normal menu instead of an automatic action
        bool discard;
        // The expected bets are the amount owed: a raise of 40 takes the small blind from 10 to
        // 50, and 50 less the local player's 20 is 30. A raise of 490 leaves 480 owed, the whole
        // stack, while 500 leaves 490 owed, which 480 cannot cover, so the menu opens instead.
        std::uint64_t bets;
    } cases[] = {
        {"BoxCheckOrFold", 0, false, false, 0},
        {"BoxCheckOrFold", 40, false, true, 0},
        {"BoxAutoCheck", 0, false, false, 0},
        {"BoxAutoCheck", 40, true, false, 0},
        {"BoxCallAny", 40, false, false, 30},
        {"BoxCallAny", 490, false, false, 480}, // the call is every chip: all in
        {"BoxCallAny", 500, true, false, 0},    // short of the call
    };
    for (const auto& c : cases) {
        // The players of the previous case must go first, because enter seats the same three uids
        // again.
        clearRoomPlayers();
        enter();
        waitingRoom();
        // The local player is the big blind with 480 behind; seat 3 has 1000.
        begin({{2, 500}, {3, 1020}, {4, 500}, {5, 500}}, {H | A, S | A}, 4, 3, 2);
        host.advance(3);
        // Another player's turn has to come first, since the boxes are offered while waiting.
        canBet(3);
        ASSERT_TRUE(preSelectsShown()) << c.box;
        tap(c.box);
        if (c.raise > 0)
            bet(3, c.raise);
        else
            bet(3, 0);
        canBet(2);
        const auto bets = sentBets();
        EXPECT_EQ(actionsShown(), c.menu) << c.box << " " << c.raise;
        if (c.menu) {
            EXPECT_TRUE(bets.empty()) << c.box << " " << c.raise;
        } else {
            ASSERT_EQ(bets.size(), 1u) << c.box << " " << c.raise;
            EXPECT_EQ(bets[0].isdiscard() != 0, c.discard) << c.box << " " << c.raise;
            EXPECT_EQ(bets[0].bets(), c.bets) << c.box << " " << c.raise;
        }
        leaveRoom();
    }
}

// Boxes 0, 1 and 2 are check or fold, auto check and call any. The ticks and preOp must change
// together, because preOp is what the hand keeps of the choice.
TEST_F(TexasHoldemRoomTest, ABoxTickedTwiceIsUntickedAndOnlyOneStaysTicked) {
    enter();
    waitingRoom();
    begin({{2, 500}, {3, 500}, {4, 500}, {5, 500}});
    host.advance(3);
    canBet(3);
    tap("BoxCallAny");
    tap("BoxAutoCheck");
    EXPECT_FALSE(scene->getPreSelectBox(2)->isChecked());
    EXPECT_TRUE(scene->getPreSelectBox(1)->isChecked());
    EXPECT_EQ(info().preOp, Scene::AutoCheck);
    tap("BoxAutoCheck");
    EXPECT_EQ(info().preOp, Scene::NoPreOp);
    EXPECT_FALSE(scene->getPreSelectBox(1)->isChecked());
}

struct GatherCase {
    const char* name;
    std::vector<TexasHoldemRoomTest::Seat> seats;
    Pots pots;
};

TEST_F(TexasHoldemRoomTest, CommunityCardsGatherTheRoundBetsIntoPots) {
    using TS = E_TEXASHOLDEM_PLAYER_STATE;
    const TS allIn = E_TEXASHOLDEM_PLAYER_STATE_ALLIN, waiting = E_TEXASHOLDEM_PLAYER_STATE_WAITING,
             folded = E_TEXASHOLDEM_PLAYER_STATE_DISCARD;
    // In the first case the all-in 100 closes a pot of 3 x 100 = 300, and the other two have 200
    // more each, making 400. When the highest bet itself belongs to a player who is all in or has
    // folded, the pot is closed at it and an empty one follows, hence 900 and 0, or 600 and 0.
    const GatherCase cases[] = {
        {"100 all in, 300, 300",
         {{3, allIn, 0, 100, 100}, {4, waiting, 700, 300, 300}, {5, waiting, 700, 300, 300}},
         {300, 400}},
        {"three all-ins of 300", {{3, allIn, 0, 300, 300}, {4, allIn, 0, 300, 300}, {5, allIn, 0, 300, 300}}, {900, 0}},
        {"a folded 300 and 300", {{3, folded, 700, 300, 300}, {4, waiting, 700, 300, 300}}, {600, 0}},
    };
    for (const GatherCase& c : cases) {
        clearRoomPlayers();
        enter();
        roomInfo(E_TEXASHOLDEM_STATE_BETTING, c.seats);
        EXPECT_EQ(info().pots, Pots{0}) << c.name;
        EXPECT_TRUE(scene->getPots()->getPots().empty()) << c.name << ": an empty pool shows nothing";
        // The flop ends the betting round and so starts the gathering. The round bets must go back
        // to zero, or the next gathering would count them again.
        nextCards({H | 2, D | 7, C | J});
        EXPECT_EQ(info().pots, c.pots) << c.name;
        EXPECT_EQ(info().betRound, 1) << c.name;
        for (const auto& [seat, record] : scene->getHandTable())
            EXPECT_EQ(record.roundBets, 0) << c.name;
        leaveRoom();
    }
}

TEST_F(TexasHoldemRoomTest, ALeaversRoundBetGoesIntoTheNextGathering) {
    enter();
    roomInfo(E_TEXASHOLDEM_STATE_BETTING,
             {{3, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 450, 50, 50},
              {4, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 450, 50, 50},
              {2, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 450, 50, 50}},
             {}, {0});
    // The seat's record goes away with the player, so the 50 already bet is kept in leaveBets. The
    // flop then gathers 50 from there and 50 from each of the two who stayed, 150 in all.
    leave(603);
    EXPECT_FALSE(scene->getHandTable().contains(3));
    EXPECT_EQ(info().leaveBets, Pots{50});
    EXPECT_FALSE(scene->getHoleCard(1, 0)->isVisible());
    nextCards({H | 2, D | 7, C | J});
    EXPECT_EQ(info().pots, (Pots{150, 0})) << "the leaver's 50 is in, and the pot is closed at it";
    // Emptied once gathered, or the same 50 would go into a pot again on the next card.
    EXPECT_TRUE(info().leaveBets.empty());
}

TEST_F(TexasHoldemRoomTest, CommunityCardsAreTakenOneOrThreeAtATimeUpToFive) {
    enter();
    roomInfo(E_TEXASHOLDEM_STATE_BETTING, {{2, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 480, 20, 20}});
    // A total that does not rise marks a refused message. One bad card refuses the whole message,
    // even beside two good ones, and three cards on top of four are refused because they would
    // make seven.
    const struct {
        std::vector<unsigned> cards;
        std::size_t total;
    } steps[] = {
        {{H | 2, D | 7}, 0},
        {{H | 2, D | 7, Poker::SmallJoker}, 0},
        {{H | 2, D | 7, 0x1F}, 0},
        {{H | 2, D | 7, C | J}, 3},
        {{S | 9}, 4},
        {{S | 10, S | J, S | Q}, 4},
        {{S | K}, 5},
        {{S | A}, 5},
    };
    for (const auto& step : steps) {
        nextCards(step.cards);
        EXPECT_EQ(info().communityCards.size(), step.total) << step.cards.size() << " cards";
    }
    // The round counts accepted messages alone: the flop, the turn and the river make 3, however
    // many were refused.
    EXPECT_EQ(info().betRound, 3);
    EXPECT_TRUE(scene->getCommunityCard(4)->isVisible());
    EXPECT_TRUE(scene->getCommunityCard(4)->isFaceUp());
    host.advance(Scene::kCommunityTurnSeconds + kFrame);
    // The face-up flag is set at once, but the face picture appears only as the card turns, so
    // this check waits for the turn to finish.
    EXPECT_TRUE(scene->getCommunityCard(4)->getFace()->isVisible());
    // The king stays as the fifth card; the ace sent after it was refused and did not take its
    // place.
    EXPECT_EQ(scene->getCommunityCard(4)->getCardPoint(), K);
}

TEST_F(TexasHoldemRoomTest, TheWinnersHeadlineNamesTheHandOnlyWithFiveCommunityCards) {
    const struct {
        std::vector<unsigned> board;
        std::string headline;
    } cases[] = {
        {{H | 9, D | 9, C | 2, S | 7, D | K}, "th_three_of_a_kind"},
        {{H | 9, D | 9, C | 2, S | 7}, "WIN"},
    };
    for (const auto& c : cases) {
        clearRoomPlayers();
        enter();
        // The round bets are zero because the 100 from each player is already in the pool of 200,
        // so the flop adds nothing to it.
        roomInfo(E_TEXASHOLDEM_STATE_BETTING,
                 {{2, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 400, 100, 0},
                  {3, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 400, 100, 0}},
                 {}, {200});
        nextCards({c.board[0], c.board[1], c.board[2]});
        nextCards({c.board[3]});
        if (c.board.size() == 5)
            nextCards({c.board[4]});
        // The winner's nine of spades joins the two nines on the board for three of a kind. With
        // four community cards the same hand is headed WIN.
        result({{3, 200, {S | 9, C | 4}, {0}}});
        const std::string expected = c.headline == "WIN" ? "WIN" : val(c.headline.c_str());
        const auto* headline = dynamic_cast<engine::Label*>(host.find("Headline"));
        ASSERT_TRUE(headline) << c.headline;
        EXPECT_EQ(headline->getString(), expected);
        EXPECT_TRUE(scene->getHoleCard(1, 0)->isFaceUp());
        EXPECT_EQ(scene->getHoleCard(1, 0)->getCardPoint(), 9);
        // The 200 won is added to the 400 the seat had behind.
        EXPECT_EQ(scene->getHandTable().at(3).chips, 600);
        // The table is reset when the headline has faded in and rested, so the time moved on here
        // covers both.
        host.advance(Scene::kHeadlineFadeSeconds + Scene::kHeadlineRestSeconds + kFrame);
        EXPECT_FALSE(host.find("Headline"));
        EXPECT_EQ(info().gameState, Scene::NoGame) << "the table is reset";
        EXPECT_FALSE(scene->getCommunityCard(0)->isVisible());
        leaveRoom();
    }
}

TEST_F(TexasHoldemRoomTest, TwoWinnersOfOnePotEachSeeHalfFlyToThem) {
    enter();
    roomInfo(E_TEXASHOLDEM_STATE_BETTING,
             {{2, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 0, 450, 0},
              {3, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 0, 450, 0},
              {4, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 0, 100, 0}},
             {H | 9, D | 9, C | 2}, {100, 900});
    // Both winners share pool 1, the one of 900, and receive 450 each; pool 0 is named by neither.
    result({{2, 450, {}, {1}}, {3, 450, {}, {1}}});
    std::vector<std::string> flying;
    // The layer is found by its place among the scene's children, so a new layer put before it
    // would need another index here.
    engine::Node* effectLayer = scene->getChildren().at(2).get();
    for (const auto& child : effectLayer->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label->getName().empty())
            flying.push_back(label->getString());
    EXPECT_EQ(flying, (std::vector<std::string>{"450", "450"}));
    EXPECT_EQ(scene->getOwnChipsLabel()->getString(), "$450");
}

TEST_F(TexasHoldemRoomTest, EnteringInTheMiddleOfAHandShowsItsStateAndTheTurn) {
    enter();
    // The fourth card, 0x1F, is no card and is dropped while the other three are kept, unlike a
    // next card message, which is refused whole. The highest bet comes from the totals over the
    // hand, 200, not from the round bets.
    roomInfo(E_TEXASHOLDEM_STATE_BETTING,
             {{2, E_TEXASHOLDEM_PLAYER_STATE_SELECT, 300, 200, 100},
              {3, E_TEXASHOLDEM_PLAYER_STATE_ALLIN, 0, 150, 50},
              {4, E_TEXASHOLDEM_PLAYER_STATE_DISCARD, 900, 100, 0},
              {5, E_TEXASHOLDEM_PLAYER_STATE_WAITING, 700, 200, 100}},
             {H | 9, D | 9, C | 2, 0x1F}, {300, 120}, {40});
    EXPECT_EQ(info().gameState, Scene::PlayersOp);
    EXPECT_EQ(info().dealCount, 12);
    EXPECT_EQ(info().highestBet, 200);
    EXPECT_EQ(info().betRound, 1) << "three valid community cards: the flop";
    EXPECT_EQ(info().communityCards.size(), 3u);
    EXPECT_EQ(info().pots, (Pots{300, 120}));
    EXPECT_EQ(info().leaveBets, Pots{40});
    EXPECT_EQ(scene->getPots()->getPots(), (Pots{300, 120}));
    EXPECT_TRUE(scene->getCommunityCard(2)->isFaceUp());
    EXPECT_FALSE(scene->getCommunityCard(3)->isVisible());
    EXPECT_EQ(scene->getSeatMark(1)->getPictureName(), Scene::kMarkAllInPicture);
    EXPECT_TRUE(scene->getHoleCard(2, 0)->isGray());
    EXPECT_EQ(scene->getOwnChipsLabel()->getString(), "$300");
    // The player state in the room info is enough to open the menu, without a canBet message. The
    // local player's total of 200 equals the highest bet, so the middle button offers a check.
    ASSERT_TRUE(actionsShown()) << "it is the local player's turn";
    EXPECT_EQ(button(1), val("th_check"));
    EXPECT_TRUE(scene->getDealerButton()->isVisible());
}

TEST_F(TexasHoldemRoomTest, ABotWithTheUidMinusOnePlaysLikeAnyoneElse) {
    enter();
    // A uid of -1 must not be taken for an empty seat. Seat 1 lies one before the local player's
    // seat 2 and so wraps round to view 5.
    join(-1, 1);
    waitingRoom();
    begin({{1, 500}, {2, 500}, {3, 500}}, {H | A, S | A}, 3, 2, 1);
    ASSERT_TRUE(scene->getHandTable().contains(1));
    EXPECT_EQ(scene->getHandTable().at(1).totalBets, 20) << "the bot posted the big blind";
    EXPECT_EQ(scene->getSeatBetLabel(5)->getString(), "20");
}

TEST_F(TexasHoldemRoomTest, MessagesAboutEmptySeatsOrOversizedBetsChangeNothing) {
    enter();
    waitingRoom();
    begin({{2, 500}, {3, 500}, {4, 500}, {5, 500}});
    host.advance(3);
    bet(1, 50);
    canBet(1);
    EXPECT_EQ(info().gameState, Scene::DealHoleCards) << "seat 1 is empty";
    // A bet larger than the stack is dropped whole, not cut down to 500, so the seat keeps its
    // chips. The bet of 100 that follows is taken as usual.
    bet(5, 600);
    EXPECT_EQ(scene->getHandTable().at(5).chips, 500) << "more than the stack";
    bet(5, 100);
    EXPECT_EQ(scene->getHandTable().at(5).chips, 400);
    EXPECT_EQ(info().highestBet, 100);
}

} // namespace
