/*
 * Plays the betting phase of the baccarat scene from the client's side: drags and taps go in
 * through a headless host, sent() reads back the requests they cause, and the server's answers are
 * fed in by hand. A dropped chip shows at once as a dimmed stack, and the answer then makes it
 * firm or takes it off. Reading with sent() also empties the record, so a bare call discards
 * earlier requests and the next count covers only what follows. Own chips are dragged, while other
 * players' chips move on answers alone.
 */
#include "BaccaratTestSupport.h"

namespace baccarat_test {
namespace {

TEST_F(BaccaratTest, EnteringAsksForTheRoomStateAndShowsTheLevelsChipsInTheOwnColour) {
    scene = SceneBaccarat::create();
    ASSERT_TRUE(scene);
    host.run(scene);
    EXPECT_EQ(sent(ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED).size(), 1u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_BACCARAT, ID2_G2C_BACCARAT_RESULT), 1u);
    ASSERT_EQ(scene->getSeatViews().size(), 6u);
    EXPECT_TRUE(ownView()->isSelfShown());
    EXPECT_FALSE(visible("btn_ready")) << "nothing to bet on before the room state";

    // The colour number picks the chip picture, so colour 3 must give GUI/Room/Chip_3.png on each
    // selector chip.
    const int colour = scene->getColor(kOwnUid);
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 10);
    std::vector<std::int64_t> values;
    for (engine::Sprite* chip : scene->getSelectorChips()) {
        const auto& info = scene->getChipInfos().at(chip);
        values.push_back(info.value);
        EXPECT_EQ(chip->getPictureName(), "GUI/Room/Chip_" + std::to_string(colour) + ".png");
        // Selector chips and stacks on the table share one chip map. The area kNoArea marks a
        // selector chip, and counting the stacks on the table depends on that mark.
        EXPECT_EQ(info.betpos, Logic::kNoArea);
    }
    EXPECT_EQ(values, (std::vector<std::int64_t>{100, 500, 1000, 5000, 10000}));

    // Net is a singleton and outlives the scene, so leaving must bring the handler count of each
    // of these seven messages back to zero. A count above zero is a registration the scene left
    // behind.
    leaveRoom();
    for (std::uint16_t id2 :
         {ID2_G2C_BACCARAT_ROOM_INFO, ID2_G2C_BACCRAT_BEGIN, ID2_G2C_BACCARAT_BET, ID2_G2C_BACCARAT_UNDO_BET,
          ID2_G2C_BACCARAT_CHENGE_BET, ID2_G2C_BACCARAT_READY, ID2_G2C_BACCARAT_RESULT})
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_BACCARAT, id2), 0u) << id2;
}

// Two bounds decide whether a chip can be dragged: the purse and what is left under the room
// maximum. The test makes first the one and then the other the tighter bound.
TEST_F(BaccaratTest, ChipsAboveTheRoomLeftUnderTheMaximumOrAboveThePurseCannotBeDragged) {
    me->chips = 3000;
    enterBetting();
    // Gives the opacities in selector order, from the 100 chip to the 10000 chip. 255 is a chip
    // that can be dragged, 100 one that cannot.
    auto opacities = [&] {
        std::vector<int> shown;
        for (engine::Sprite* chip : scene->getSelectorChips())
            shown.push_back(chip->getOpacity());
        return shown;
    };
    EXPECT_EQ(opacities(), (std::vector<int>{255, 255, 255, 100, 100})) << "3000 chips in the purse";
    // Index 3 is the 5000 chip, more than the 3000 in the purse, so the drag must end without a
    // request.
    drag(selector(3), dropOn(Logic::kBanker));
    EXPECT_TRUE(sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_BET).empty());

    // With 100000 in the purse only the maximum of 10000 matters, and with nothing bet yet even
    // the 10000 chip still fits.
    ownChips(100000);
    EXPECT_EQ(opacities(), (std::vector<int>{255, 255, 255, 255, 255}));
    // 5000 on banker and twice 1000 on tie make 7000, so the maximum counts the whole round and
    // not a single area. The 1000 chip fits into the 3000 left, the 5000 chip does not.
    bet(3, Logic::kBanker);
    bet(2, Logic::kTie);
    bet(2, Logic::kTie);
    EXPECT_EQ(scene->getMyRoundBet(), 7000);
    EXPECT_EQ(opacities(), (std::vector<int>{255, 255, 255, 100, 100})) << "3000 left under the maximum of 10000";
}

// A second chip on the same area must raise the value of the existing stack instead of adding
// another sprite, and the stack is firm only once the server has answered.
TEST_F(BaccaratTest, ChipsDroppedOnOneAreaMakeOneStackOfTheConfirmedBets) {
    enterBetting();
    drag(selector(1), dropOn(Logic::kBanker));
    const auto bets = sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_BET);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0].as<msg_betinfo>().betpos(), E_BACCARAT_BET_POS_BANKER);
    EXPECT_EQ(bets[0].as<msg_betinfo>().bets(), 500u);
    const auto* pending = scene->findStack(kOwnUid, Logic::kBanker);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->sprite->getOpacity(), 100) << "unconfirmed until the answer";
    EXPECT_EQ(pending->sprite->getPosition(), scene->spotOf(kOwnUid, Logic::kBanker));
    EXPECT_EQ(pending->sprite->getName(), "500chip2");

    // The answer confirms the pending 500. The 5000 chip then joins the same stack, which gives
    // 5500.
    betAnswer(kOwnSeat, Logic::kBanker, 500);
    bet(3, Logic::kBanker);
    EXPECT_EQ(stackValue(kOwnUid, Logic::kBanker), 5500);
    // Each comparison adds 0 or 1, so this counts the chips lying on an area and leaves the
    // selector chips out.
    int stacks = 0;
    for (const auto& [sprite, info] : scene->getChipInfos())
        stacks += info.betpos != Logic::kNoArea;
    EXPECT_EQ(stacks, 1);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kBanker)->sprite->getOpacity(), 255);
    // The chips left for the round fall by the confirmed bets, from 100000 to 94500, although no
    // new balance has come from the server.
    EXPECT_EQ(scene->getRoundChips(), 100000 - 5500);
}

TEST_F(BaccaratTest, PlayerAndBankerExcludeEachOtherAndTheTieCombinesWithEither) {
    enterBetting();
    bet(0, Logic::kPlayer);
    // bet() has already taken its own request out of the record, so anything found after this drag
    // would come from the drag itself.
    drag(selector(0), dropOn(Logic::kBanker));
    EXPECT_TRUE(sent().empty()) << "banker while holding player does nothing";
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kBanker), nullptr);
    bet(0, Logic::kTie);
    EXPECT_EQ(stackValue(kOwnUid, Logic::kTie), 100);

    // The exclusion does not stop this drag, because moving the player stack vacates the player
    // area. It goes out as one change request with both areas, not as an undo followed by a new
    // bet.
    drag(stackAt(kOwnUid, Logic::kPlayer), dropOn(Logic::kBanker));
    const auto changes = sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_CHANGE_BET);
    ASSERT_EQ(changes.size(), 1u) << "the player stack itself may move to banker";
    EXPECT_EQ(changes[0].as<msg_c2g_baccarat_change_bet>().frompos(), E_BACCARAT_BET_POS_PLAYER);
    EXPECT_EQ(changes[0].as<msg_c2g_baccarat_change_bet>().topos(), E_BACCARAT_BET_POS_BANKER);
    changeAnswer(kOwnSeat, Logic::kPlayer, Logic::kBanker);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kPlayer), nullptr);
    EXPECT_EQ(stackValue(kOwnUid, Logic::kBanker), 100);
    // 100 on tie and 100 moved from player to banker still make 200.
    EXPECT_EQ(scene->getMyRoundBet(), 200) << "a move changes no total";
}

// Three refusals are played: a first bet, a further bet on a confirmed stack, and a move. In each
// case the table must fall back to what the server last confirmed.
TEST_F(BaccaratTest, RefusalsRemoveOnlyWhatTheServerDidNotTake) {
    enterBetting();
    drag(selector(2), dropOn(Logic::kPlayer));
    sent();
    betAnswer(kOwnSeat, Logic::kPlayer, 1000, common::code::kBaccaratBetRefused);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kPlayer), nullptr) << "a refused first bet leaves nothing";

    bet(2, Logic::kPlayer);
    // This second 1000 is pending on top of a confirmed 1000. The refusal takes off only the
    // pending part, so the stack returns to 1000 and full opacity.
    drag(selector(2), dropOn(Logic::kPlayer));
    betAnswer(kOwnSeat, Logic::kPlayer, 1000, common::code::kBaccaratBetOverLimit);
    ASSERT_NE(scene->findStack(kOwnUid, Logic::kPlayer), nullptr) << "the confirmed stack stays";
    EXPECT_EQ(stackValue(kOwnUid, Logic::kPlayer), 1000);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kPlayer)->sprite->getOpacity(), 255);
    EXPECT_EQ(scene->getMyRoundBet(), 1000);

    // The refused move must put the stack back on player with its value and leave nothing on tie.
    drag(stackAt(kOwnUid, Logic::kPlayer), dropOn(Logic::kTie));
    sent();
    changeAnswer(kOwnSeat, Logic::kPlayer, Logic::kTie, common::code::kBaccaratChangeRefused);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kTie), nullptr) << "no empty stack on the refused area";
    EXPECT_EQ(stackValue(kOwnUid, Logic::kPlayer), 1000);
    // A refusal must also free the stack for another drag. The count of one holds because the
    // first change request was discarded above.
    drag(stackAt(kOwnUid, Logic::kPlayer), dropOn(Logic::kTie));
    EXPECT_EQ(sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_CHANGE_BET).size(), 1u) << "and the stack drags again";
}

TEST_F(BaccaratTest, AStackDraggedOffTheAreasIsWithdrawn) {
    enterBetting();
    bet(3, Logic::kTie);
    // This point lies on none of the three betting areas, which turns the drop into an undo
    // request for the area the stack came from.
    drag(stackAt(kOwnUid, Logic::kTie), {320, 170});
    const auto undos = sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_UNDO_BET);
    ASSERT_EQ(undos.size(), 1u);
    EXPECT_EQ(undos[0].as<msg_c2g_baccarat_undo_bet>().betpos(), E_BACCARAT_BET_POS_TIE);
    EXPECT_NE(scene->findStack(kOwnUid, Logic::kTie), nullptr) << "until the server agrees";
    undoAnswer(kOwnSeat, Logic::kTie);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kTie), nullptr);
    EXPECT_EQ(scene->getMyRoundBet(), 0);
    EXPECT_EQ(scene->getRoundChips(), 100000);

    // With the stack gone there is nothing to pick up, so this drag must send neither a bet nor a
    // change.
    drag(stackAt(kOwnUid, Logic::kTie), dropOn(Logic::kPlayer));
    EXPECT_TRUE(sent().empty());
}

// Chips of others have no drag handler and are driven by server answers alone. Time is advanced
// between the steps because the sprites travel and reach their place only after the flight.
TEST_F(BaccaratTest, OtherPlayersChipsFlyFromTheirSeatToTheirOwnSpot) {
    enterBetting();
    join(601, 4);
    join(602, 5);
    PlayerView* ann = viewOfSeat(4);
    ASSERT_NE(ann, nullptr);
    EXPECT_NE(scene->getColor(601), scene->getColor(kOwnUid));
    betAnswer(4, Logic::kBanker, 5000);
    const auto* stack = scene->findStack(601, Logic::kBanker);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->putIn, nullptr) << "no one drags another player's chips";
    EXPECT_EQ(stack->sprite->getPosition(), ann->getOtherChipPos()) << "it starts at the seat";
    // One frame more than the flight time makes sure the last step of the movement has run before
    // the position is compared.
    host.advance(SceneBaccarat::kChipFlightSeconds + kFrame);
    EXPECT_EQ(stack->sprite->getPosition(), scene->spotOf(601, Logic::kBanker));
    betAnswer(4, Logic::kBanker, 500);
    host.advance(1);
    EXPECT_EQ(stackValue(601, Logic::kBanker), 5500) << "one stack per player and area";

    // Another player's change and undo are followed without any request from this client. The
    // stack must end on the spot that belongs to uid 601 on the new area, not merely somewhere on
    // tie.
    changeAnswer(4, Logic::kBanker, Logic::kTie);
    host.advance(1);
    EXPECT_EQ(scene->findStack(601, Logic::kBanker), nullptr);
    EXPECT_EQ(stackAt(601, Logic::kTie), scene->spotOf(601, Logic::kTie));
    undoAnswer(4, Logic::kTie);
    host.advance(1);
    EXPECT_EQ(scene->findStack(601, Logic::kTie), nullptr);

    // No time passes between the bet and the leaving, so the chip has only just started from the
    // seat when its owner goes. It must be removed all the same.
    betAnswer(5, Logic::kPlayer, 100);
    leave(602);
    EXPECT_EQ(scene->findStack(602, Logic::kPlayer), nullptr) << "a leaving player's chips go with them";
}

// Entering in the middle of a round rebuilds the table from one message. Bets arrive by seat
// number and must end up with the player sitting there: seat 3 is uid 601, seat 0 is uid 602.
TEST_F(BaccaratTest, TheRoomStatePlacesEveryPlayersBetsOnThatPlayersSpotAndReplaysTheRoad) {
    enter();
    join(601, 3);
    join(602, 0);
    std::vector<msg_player_bet_info> bets(2);
    bets[0].set_seatid(3);
    bets[0].set_playerstate(E_BACCARAT_PLAYER_STATE_READY);
    for (const auto& [area, amount] : {std::pair{E_BACCARAT_BET_POS_BANKER, 500}, {E_BACCARAT_BET_POS_TIE, 100}}) {
        auto* bet = bets[0].add_betinfos();
        bet->set_betpos(area);
        bet->set_bets(amount);
    }
    bets[1].set_seatid(0);
    // The player state decides the timer: the normal seat runs on with the 42 seconds of the
    // message, while the ready seat shows 0.
    bets[1].set_playerstate(E_BACCARAT_PLAYER_STATE_NORMAL);
    auto* bet = bets[1].add_betinfos();
    bet->set_betpos(E_BACCARAT_BET_POS_PLAYER);
    bet->set_bets(1000);
    // The own seat has no entry in the bet list, yet it still gets the 42 seconds and the ready
    // button.
    roomInfo(E_BACCARAT_STATE_BETTING, 42, 250,
             {E_BACCARAT_BET_POS_TIE, E_BACCARAT_BET_POS_BANKER, E_BACCARAT_BET_POS_PLAYER}, bets);
    EXPECT_EQ(stackAt(601, Logic::kBanker), scene->spotOf(601, Logic::kBanker));
    EXPECT_EQ(stackAt(601, Logic::kTie), scene->spotOf(601, Logic::kTie));
    EXPECT_EQ(stackAt(602, Logic::kPlayer), scene->spotOf(602, Logic::kPlayer));
    EXPECT_NE(scene->spotOf(601, Logic::kBanker), scene->spotOf(602, Logic::kBanker)) << "a spot each";
    EXPECT_EQ(stackValue(602, Logic::kPlayer), 1000);
    EXPECT_NEAR(viewOfSeat(0)->getTimer(), 42, 0.1) << "still betting";
    EXPECT_FLOAT_EQ(viewOfSeat(3)->getTimer(), 0) << "ready";
    EXPECT_NEAR(ownView()->getTimer(), 42, 0.1);
    EXPECT_TRUE(visible("btn_ready"));
    EXPECT_EQ(scene->getRoadHistory(), (std::vector<int>{Logic::kPlayer, Logic::kBanker, Logic::kTie}))
        << "the history arrives newest first";
    EXPECT_EQ(scene->getLeftCards(), 250);
}

// The own timer is the reference for the table: 30 seconds less the 18 that passed leave 12, and
// that is what the player joining late must show.
TEST_F(BaccaratTest, ReadyEndsTheOwnBettingAndOthersSeeTheSameRemainingTime) {
    enterBetting(30);
    host.advance(18);
    join(601, 3);
    EXPECT_NEAR(viewOfSeat(3)->getTimer(), 12, 0.1) << "a newcomer gets the time the own seat has left";
    bet(0, Logic::kBanker);
    // This tie bet is left without an answer on purpose, so that the ready answer meets one
    // confirmed and one pending stack.
    drag(selector(0), dropOn(Logic::kTie));
    sent();

    ASSERT_TRUE(host.tapPath("btn_ready"));
    EXPECT_EQ(sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_READY).size(), 1u);
    EXPECT_FALSE(visible("btn_ready"));
    readyAnswer(kOwnSeat);
    EXPECT_EQ(scene->getStatusCode(), SceneBaccarat::kStatusWaiting);
    EXPECT_EQ(scene->findStack(kOwnUid, Logic::kTie), nullptr) << "an unanswered bet is taken off";
    EXPECT_EQ(stackValue(kOwnUid, Logic::kBanker), 100);
    // Once the own seat is ready the selector is dimmed as a whole, whatever the purse or the
    // maximum would still allow.
    for (engine::Sprite* chip : scene->getSelectorChips())
        EXPECT_EQ(chip->getOpacity(), 100);
    readyAnswer(3);
    EXPECT_FLOAT_EQ(viewOfSeat(3)->getTimer(), 0);

    // Betting starts over with a single second, and nobody taps the button. The request must go
    // out exactly once, although time runs on for another half second.
    enterBetting(1);
    host.advance(1.5);
    EXPECT_EQ(sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_READY).size(), 1u) << "the timer running out declares ready";
}

} // namespace
} // namespace baccarat_test
