/*
 * Follows a coup from the result message to the next betting round: dealing, counting, the winner
 * display, the payout flights and the cutting of a new shoe. Nearly everything is driven by time,
 * so the tests advance the headless host to chosen moments and read labels, positions, sounds and
 * the status code there. The order matters, since the stacks are gone once the payout is over. The
 * fixture starts with betting open and a second player seated, and the tests place the bets
 * themselves.
 */
#include "BaccaratTestSupport.h"

#include "games/baccarat/BaccaratComponent.h"

namespace baccarat_test {
namespace {

using CardTable = BaccaratComponent::CardTable;

// A table in betting with the own player and one other (uid 601 in seat 4) holding bets.
class BaccaratResultTest : public BaccaratTest {
protected:
    static constexpr std::int32_t kOther = 601;
    static constexpr std::int32_t kOtherSeat = 4;

    void SetUp() override {
        enterBetting();
        join(kOther, kOtherSeat);
    }
    // Gives both point labels as one string with a dash for a hidden label, so "5 -" means that
    // the player side shows 5 and the banker side nothing yet.
    std::string points() const {
        return (visible("number_player") ? text("number_player") : "-") + " " +
               (visible("number_banker") ? text("number_banker") : "-");
    }
    // The chips flying above the table during a payout, besides the stacks themselves.
    int paidCopies() const {
        // Paid chips are recognised by their z order alone, and only among the direct children of
        // the scene's first child. Another node there with the same z order would be counted too.
        int copies = 0;
        for (const auto& child : scene->getChildren().front()->getChildren())
            copies += child->getLocalZOrder() == SceneBaccarat::kPaidChipZ;
        return copies;
    }
};

TEST_F(BaccaratResultTest, TheCoupIsDealtTurnedAndCountedThenTheWinnerShows) {
    bet(2, Logic::kPlayer);
    // A card is a suit combined with a rank by a bitwise or. The winning area is passed separately
    // from the cards, and it is what places the winner marker.
    result(Logic::kPlayer, {D | 5, C | 5, H | 10}, {S | 7, D | K});
    EXPECT_TRUE(scene->isResultShowing());
    EXPECT_EQ(scene->getStatusCode(), 2);
    // The points follow the cards one by one and keep only the last digit. The player's 5 becomes
    // 0 with the second 5, as 5 + 5 = 10. The banker's 7 stays 7 with the king, which counts 0,
    // and the player's third card, a ten, changes nothing either.
    const std::vector<std::pair<double, std::string>> timetable = {
        {2.0, "- -"}, {2.45, "5 -"}, {2.85, "0 -"}, {3.45, "0 7"}, {3.85, "0 7"}, {6.55, "0 7"}, {7.45, "0 7"}};
    double at = 0;
    for (const auto& [time, shown] : timetable) {
        // The times in the table count from the result message, while advance() takes a step, so
        // only the difference to the previous entry is passed.
        host.advance(time - at);
        at = time;
        EXPECT_EQ(points(), shown) << "at " << time;
    }
    EXPECT_EQ(scene->getStatusCode(), 3) << "third card";
    EXPECT_FALSE(host.scene()->getChildByTag(SceneBaccarat::kWinMarkerTag)->isVisible());
    // Drops the sounds of the deal, so that the count below covers only what starts with the
    // winner display.
    host.audio().takeStarted();
    host.advance(0.1);
    engine::Node* marker = host.scene()->getChildByTag(SceneBaccarat::kWinMarkerTag);
    EXPECT_TRUE(marker->isVisible());
    // The marker hangs directly on the running scene but the anchor node lies deeper in the
    // layout, so the anchor's position has to be converted to world space before the two can be
    // compared.
    EXPECT_EQ(
        marker->getPosition(),
        host.find("pos_win_player")->getParent()->convertToWorldSpace(host.find("pos_win_player")->getPosition()));
    EXPECT_EQ(sounds("Sound/Prize_Small.mp3"), 1) << "a chip lies on the winning area";
    host.advance(1.0);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(host.find("number_banker"))->getTextColor().r, 130) << "grey";
    EXPECT_LT(host.find("number_player")->getOpacity(), 255) << "the winner's points blink";
}

// Each case puts the same three stacks on the table: own 100 on tie, own 500 on banker and the
// other player's 5000 on player. Only the result changes. It decides which stacks fly home, which
// go to the house and how many extra chips fly.
TEST_F(BaccaratResultTest, PayoutFlightsByResult) {
    const struct {
        const char* coup;
        int win;
        Cards player, banker;
        // Extra chips flying besides the stacks themselves, and where each stack ends.
        int copies;
        // The wait grows with the number of flights: seven copies need 2.9 seconds and one copy
        // 1.1, which is 0.3 seconds for each further copy. The stack itself makes one of the
        // flights, so eight flights for a tie chip give seven copies.
        float payoutSeconds;
        bool ownTieHome, ownBankerHome, otherPlayerHome;
        const char* sound;
    } cases[] = {
        {"tie: eight flights per tie chip, one for the others",
         Logic::kTie,
         {D | 9, S | K},
         {H | A, C | 8},
         7,
         2.9f,
         true,
         true,
         true,
         "Sound/Prize_Medium.mp3"},
        {"banker: two flights per banker chip, the rest to the house",
         Logic::kBanker,
         {D | 2, S | K},
         {H | 3, C | 5},
         1,
         1.1f,
         false,
         true,
         false,
         "Sound/Prize_Small.mp3"},
        {"player: only the other player's chip is paid",
         Logic::kPlayer,
         {D | 9, S | K},
         {H | 3, C | 5},
         1,
         1.1f,
         false,
         false,
         true,
         "Sound/Prize_Small.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coup);
        enterBetting();
        join(kOther, kOtherSeat);
        bet(0, Logic::kTie);
        bet(1, Logic::kBanker);
        betAnswer(kOtherSeat, Logic::kPlayer, 5000);
        // Lets the other player's chip reach its spot before the result arrives.
        host.advance(1);
        sent();
        // The sprites are fetched now because findStack() no longer finds them after the payout.
        // The plain pointers are used only up to the moment the table is cleared.
        const std::vector<engine::Sprite*> stacks = {scene->findStack(kOwnUid, Logic::kTie)->sprite,
                                                     scene->findStack(kOwnUid, Logic::kBanker)->sprite,
                                                     scene->findStack(kOther, Logic::kPlayer)->sprite};
        // Own winnings fly to the own face, those of the other player to the chip position at that
        // player's seat.
        const engine::Vec2 ownHome = ownView()->getSelfFacePos();
        const engine::Vec2 otherHome = viewOfSeat(kOtherSeat)->getOtherChipPos();
        host.audio().takeStarted();
        result(c.win, c.player, c.banker);
        host.advance(CardTable::kDealEnd + 0.1);
        EXPECT_EQ(sounds(c.sound), 1);
        host.advance(SceneBaccarat::kWinnerSeconds);
        EXPECT_EQ(scene->getStatusCode(), SceneBaccarat::kStatusRewarding);
        EXPECT_EQ(paidCopies(), c.copies);
        // Every flight has landed and the table is not cleared yet.
        host.advance(c.payoutSeconds + 0.05);
        // Positions come from a running movement, so a distance below one point counts as arrived.
        const auto home = [](engine::Sprite* chip, const engine::Vec2& place) {
            return chip->getPosition().distance(place) < 1;
        };
        EXPECT_EQ(home(stacks[0], ownHome), c.ownTieHome);
        EXPECT_EQ(home(stacks[1], ownHome), c.ownBankerHome);
        EXPECT_EQ(home(stacks[2], otherHome), c.otherPlayerHome);
        // A stack that reached neither home was lost and must have left the table: x is 740, which
        // is 100 beyond 640.
        for (engine::Sprite* chip : stacks) {
            if (!home(chip, ownHome) && !home(chip, otherHome)) {
                EXPECT_FLOAT_EQ(chip->getPositionX(), 640 + 100) << "off the table to the right";
            }
        }
        // Two more seconds clear the table. Only then is the end of the result reported, once, and
        // the winner added to the road.
        host.advance(2);
        EXPECT_EQ(paidCopies(), 0) << "the flights leave nothing behind";
        EXPECT_TRUE(scene->findStack(kOwnUid, Logic::kTie) == nullptr);
        EXPECT_EQ(sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_RESULT_END).size(), 1u);
        EXPECT_EQ(scene->getRoadHistory().back(), c.win);
        EXPECT_FALSE(scene->isResultShowing());
        EXPECT_FALSE(visible("number_player"));
    }
}

// The stake of 1000 brings 100000 down to 99000, and the banker win pays back 2000, which makes
// 101000. The account takes the new value at once, but the label must not give away the win before
// the show is over.
TEST_F(BaccaratResultTest, TheOwnBalanceWaitsForTheEndOfTheShow) {
    bet(2, Logic::kBanker);
    ownChips(99000);
    const auto* chipsLabel = dynamic_cast<engine::ui::Text*>(host.find("Self/chip_value"));
    ASSERT_NE(chipsLabel, nullptr);
    EXPECT_EQ(chipsLabel->getString(), Utility::forShort(99000)) << "a stake taken shows at once";
    ASSERT_TRUE(host.tapPath("btn_ready"));
    readyAnswer(kOwnSeat);
    ownChips(101000); // booked before the coup arrives
    result(Logic::kBanker, {D | 2, S | K}, {H | 3, C | 5});
    EXPECT_EQ(me->chips, 101000);
    EXPECT_EQ(chipsLabel->getString(), Utility::forShort(99000)) << "the winnings have not flown in yet";
    // Twelve seconds cover the deal, the winner display and the payout.
    host.advance(12);
    EXPECT_EQ(chipsLabel->getString(), Utility::forShort(101000));
}

// A skipped result has no winning area and no cards. Betting reopens for both seats with the full
// 60 seconds, and the road stays empty.
TEST_F(BaccaratResultTest, ASkippedResultReopensBettingWithoutDealing) {
    readyAnswer(kOwnSeat);
    msg_g2c_baccarat_result skipped;
    skipped.set_winpos(E_BACCARAT_BET_POS_NONE);
    skipped.set_isskip(1);
    baccarat(ID2_G2C_BACCARAT_RESULT, 0, skipped);
    EXPECT_TRUE(visible("btn_ready"));
    EXPECT_NEAR(ownView()->getTimer(), 60, 0.1);
    EXPECT_NEAR(viewOfSeat(kOtherSeat)->getTimer(), 60, 0.1);
    EXPECT_EQ(scene->getStatusCode(), -1);
    // Waiting shows that no deal starts late. The bet that follows proves that the ready state of
    // the previous round has been lifted.
    host.advance(5);
    EXPECT_EQ(host.scene()->getChildByTag(CardTable::kLayerTag), nullptr);
    EXPECT_TRUE(scene->getRoadHistory().empty());
    bet(0, Logic::kTie);
    EXPECT_EQ(scene->getMyRoundBet(), 100);
}

// With a single player card there is no coup to deal, so neither the card layer nor the end report
// may appear. The scene then depends on the next begin message to leave this state.
TEST_F(BaccaratResultTest, AResultWithoutTwoCardsAHandShowsNothingUntilTheNextGame) {
    result(Logic::kBanker, {D | 2}, {H | 3, C | 5});
    host.advance(10);
    EXPECT_EQ(host.scene()->getChildByTag(CardTable::kLayerTag), nullptr);
    EXPECT_TRUE(sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_RESULT_END).empty());
    begin();
    EXPECT_FALSE(scene->isResultShowing());
    EXPECT_TRUE(visible("btn_ready"));
    EXPECT_NEAR(ownView()->getTimer(), 60, 0.1);
}

TEST_F(BaccaratResultTest, ANewShoeIsCutAndBurntThenBetsForTheFullTime) {
    // The first card fixes how many are burnt. A king burns ten, although it counts 0 in a hand,
    // and leaves 312 - 1 - 10 = 301. An ace burns one and leaves 310.
    const struct {
        unsigned char first;
        int left;
    } cases[] = {{S | K, 312 - 1 - 10}, {H | A, 312 - 1 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        begin(c.first);
        EXPECT_TRUE(scene->isCutting());
        EXPECT_EQ(scene->getLeftCards(), 312);
        EXPECT_EQ(scene->getStatusCode(), 1);
        EXPECT_FALSE(visible("btn_ready"));
        // The loop stops as soon as the cut is over. The bound of 1800 frames turns a cut that
        // does not end into a failed check instead of a hanging test.
        for (int frame = 0; frame < 30 * 60 && scene->isCutting(); ++frame)
            host.frame();
        host.frame();
        EXPECT_FALSE(scene->isCutting());
        EXPECT_EQ(scene->getLeftCards(), c.left) << "one off the counter per card from the shoe";
        EXPECT_TRUE(visible("btn_ready"));
        EXPECT_GT(ownView()->getTimer(), 59) << "the first game of a shoe bets for the full time, however long the cut";
        EXPECT_EQ(scene->getStatusCode(), -1);
    }
}

// The 50 seconds run on during the cut, so about 30 are left after 20 more seconds. The 290 cards
// in the message must not overwrite the counter, which stays at 312 while the cut runs.
TEST_F(BaccaratResultTest, ARoomStateDuringTheCutLeavesTheTimeItGaveForAfterIt) {
    begin(C | 6);
    host.advance(3);
    roomInfo(E_BACCARAT_STATE_BETTING, 50, 290);
    EXPECT_FALSE(visible("btn_ready")) << "no betting while the cut runs";
    EXPECT_EQ(scene->getLeftCards(), 312) << "the counter is the cut's";
    host.advance(20);
    EXPECT_FALSE(scene->isCutting());
    EXPECT_NEAR(ownView()->getTimer(), 50 - 20, 2);
}

} // namespace
} // namespace baccarat_test
