/*
 * Plays a video poker table from the player's side, with the server's answers fed in by hand. A
 * test enters the room, taps buttons, checks the requests sent, injects deal, draw and result
 * messages, and compares cards, texts, sounds and round state. A round runs from idle through the
 * deal, holding, the draw and the wait for the result back to idle, and taps or answers outside
 * that order must change nothing. Animations follow the host's clock, so whether a check stands
 * before or after host.advance() matters. Reading requests with sent() also takes them, so a later
 * call sees just the newer ones.
 */
#include "VideoPokerTestSupport.h"
#include "common/ResultCodes.h"

#include "core/Poker.h"
#include "games/videopoker/VideoPokerLogic.h"

namespace videopoker_test {
namespace {

// 3-3-K-8-8: two pair, the king between the pairs.
const Cards kTwoPairs = {D | 3, C | 3, H | K, S | 8, D | 8};
// Shares no card with kTwoPairs, so a deal taken by mistake would show in the hand.
const Cards kRoyal = {S | 10, S | J, S | Q, S | K, S | A};

TEST_F(VideoPokerTest, EnteringAsksForTheRoomStateAndLeavingTheSceneDropsItsHandlers) {
    scene = SceneVideoPoker::create();
    ASSERT_TRUE(scene);
    host.run(scene);
    // Exactly one handler: a second registration would process each result twice.
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_RESULT), 1u);
    const auto entered = sent(ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].head.code, 0);
    EXPECT_EQ(scene->getSeatViews().size(), 6u);
    EXPECT_TRUE(scene->getSeatViews()[0]->isSelfShown());
    EXPECT_TRUE(visible("KeepOut_Panel")) << "idle: the cards cannot be touched";
    EXPECT_TRUE(visible("btnDeal"));
    EXPECT_FALSE(visible("btnDraw"));
    EXPECT_EQ(text("text_Chips"), Utility::forShort(100000));
    EXPECT_EQ(text("text_Win"), "");

    leaveRoom();
    // Net outlives the scene, so a handler left behind would be called for a table that is gone.
    for (std::uint16_t id2 : {ID2_G2C_VIDEOPOKER_ROOMINFO, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES,
                              ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES, ID2_G2C_VIDEOPOKER_PLAYER_RESULT})
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_VIDEOPOKER, id2), 0u) << id2;
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE), 0u);
}

TEST_F(VideoPokerTest, TheBetCyclesInTenthsOfTheMaximumAndMaxBetJumpsToIt) {
    const struct {
        int level;
        // The first entry is the bet on entering, the others follow one tap each. Level 1 climbs
        // from 200 in steps of 200 to 2000 and then wraps to 200; the other levels check their
        // first step.
        std::vector<std::string> cycle;
    } levels[] = {
        {1, {"200", "400", "600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "200"}},
        {2, {"2000", "4000"}},
        {4, {"200000", "400000"}},
    };
    for (const auto& level : levels) {
        me->roomLevel = level.level;
        enter();
        EXPECT_EQ(text("text_MinBet"), val("vp_min_bet") + " " + Utility::forShort(std::stoll(level.cycle[0])));
        // The bet before the first tap is part of the cycle, so eleven entries need ten taps, and
        // ten bet sounds are expected.
        std::vector<std::string> shown{text("text_BetSize")};
        for (std::size_t i = 1; i < level.cycle.size(); ++i) {
            tap("btnBetSize");
            shown.push_back(text("text_BetSize"));
        }
        EXPECT_EQ(shown, level.cycle) << "level " << level.level;
        EXPECT_EQ(sounds("Sound/Buttons_Bet.mp3"), static_cast<int>(level.cycle.size() - 1));
        tap("btnMaxBet");
        EXPECT_EQ(scene->getCurrentBet(), scene->getMaxBet());
        // The maximum is ten times the minimum, 2000 at level 1, and the bet is written out in
        // full where the minimum is shown through forShort().
        EXPECT_EQ(text("text_BetSize"), std::to_string(std::stoll(level.cycle[0]) * 10));
    }
}

TEST_F(VideoPokerTest, DealSendsTheBetThenPreHoldsThePairsOnceTheCardsHaveTurned) {
    enter();
    // One step up from 200, so the request has to carry 400 rather than the minimum.
    tap("btnBetSize");
    tap("btnDeal");
    auto deals = sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ);
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].as<msg_c2g_videopoker_player_deal_req>().bets(), 400u);
    // These three taps fall between the request and its answer; none may change the bet or send a
    // second request.
    tap("btnBetSize");
    tap("btnMaxBet");
    tap("btnDeal");
    EXPECT_EQ(scene->getCurrentBet(), 400u) << "the bet is fixed while waiting for the deal";
    EXPECT_TRUE(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).empty());
    host.audio().takeStarted();

    dealAnswer(kTwoPairs);
    EXPECT_TRUE(visible("btnDraw"));
    EXPECT_FALSE(visible("btnDeal"));
    EXPECT_FALSE(visible("KeepOut_Panel"));
    EXPECT_EQ(scene->getHandCards(), kTwoPairs);
    EXPECT_TRUE(heldCards().empty()) << "holds wait for the flips";
    // One sound for the whole pre-hold, played with the deal although the holds themselves appear
    // after the flips.
    EXPECT_EQ(sounds("Sound/Poker_Select.mp3"), 1);
    tap("card_3");
    EXPECT_TRUE(heldCards().empty()) << "no touching while the cards turn";

    host.advance(0.6);
    EXPECT_FALSE(visible("text_tips"));
    // Together with the 0.6 s above this makes 1.2 s and a frame, by which time the cards have
    // turned and the holds are set.
    host.advance(0.6 + kFrame);
    // In 3-3-K-8-8 the pairs stand at places 1, 2, 4 and 5; the king at place 3 stays free.
    EXPECT_EQ(heldCards(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_TRUE(visible("text_tips"));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(visible("card_" + std::to_string(n) + "/cardFront")) << n;
        EXPECT_FALSE(visible("card_" + std::to_string(n) + "/cardBack")) << n;
    }
    // The king of hearts has to use the red picture, the eight of spades below the black one.
    const auto* point = dynamic_cast<engine::ui::ImageView*>(find("card_3/cardFront/cardPoint"));
    const auto* suit = dynamic_cast<engine::ui::ImageView*>(find("card_3/cardFront/cardSuit"));
    EXPECT_EQ(point->getPictureName(), "GUI/VideoPoker/vp-job___redK.png");
    EXPECT_EQ(suit->getPictureName(), "GUI/VideoPoker/vp-job___suitHeart.png");
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(find("card_4/cardFront/cardPoint"))->getPictureName(),
              "GUI/VideoPoker/vp-job___black8.png");
    EXPECT_EQ(sounds("GUI/VideoPoker/Poker_Flip.mp3"), 5) << "one turn per card";
}

TEST_F(VideoPokerTest, HoldsToggleByTouchAndDrawAsksForExactlyTheCardsNotHeld) {
    enter();
    dealAndSettle(kTwoPairs);
    host.audio().takeStarted();
    tap("card_3");
    tap("card_1");
    // The pre-hold gave 1, 2, 4 and 5. Touching card 3 adds it and touching card 1 releases it, in
    // the order of the two sounds below.
    EXPECT_EQ(heldCards(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/Poker_Select.mp3", "Sound/Poker_Deselect.mp3"}));
    tap("card_5");
    tap("btnDraw");
    auto draws = sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DRAW_REQ);
    ASSERT_EQ(draws.size(), 1u);
    // With cards 1 and 5 released, the request must name 0 and 4: nodes count from one, the
    // message from zero.
    const auto request = draws[0].as<msg_c2g_videopoker_player_draw_req>();
    EXPECT_EQ(std::vector<std::uint32_t>(request.indexs().begin(), request.indexs().end()),
              (std::vector<std::uint32_t>{0, 4}));
    tap("card_2");
    EXPECT_TRUE(held(2)) << "holds are fixed once drawn";
    tap("btnDraw");
    EXPECT_TRUE(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DRAW_REQ).empty()) << "one draw per round";

    // Lists the held cards too, with their old values. Other tests answer with just the changed
    // cards, and the scene has to accept both forms.
    drawAnswer({{0, H | 9}, {1, C | 3}, {2, H | K}, {3, S | 8}, {4, D | 2}});
    EXPECT_TRUE(heldCards().empty());
    EXPECT_TRUE(visible("KeepOut_Panel"));
    EXPECT_FALSE(visible("text_tips"));
    EXPECT_EQ(scene->getHandCards(), (Cards{H | 9, C | 3, H | K, S | 8, D | 2}));
}

TEST_F(VideoPokerTest, AHandWithAJokerPreHoldsNothing) {
    enter();
    // Without the joker's rule the threes and eights around it would be held, as they are for
    // kTwoPairs.
    dealAndSettle({D | 3, C | 3, Poker::SmallJoker, S | 8, D | 8});
    EXPECT_TRUE(heldCards().empty());
    EXPECT_EQ(sounds("Sound/Poker_Select.mp3"), 0);
    const auto* point = dynamic_cast<engine::ui::ImageView*>(find("card_3/cardFront/cardPoint"));
    // A joker has no point, so no picture may be left in that place.
    EXPECT_EQ(point->getPictureName(), "");
}

TEST_F(VideoPokerTest, APairThatWinsNothingSaysSoAndTheTableIsIdleAgain) {
    enter();
    dealAndSettle({D | 3, C | 3, H | K, S | 9, D | 5});
    tap("btnDraw");
    drawAnswer({{2, H | 4}, {3, S | 7}, {4, D | 10}});
    // A win of 0 and a balance of 99800, which is the starting 100000 less the bet of 200.
    result(kOwnUid, VideoPokerLogic::Pair, 0, 99800);
    EXPECT_FALSE(visible("winBarner")) << "the result waits for the cards to rest";
    host.audio().takeStarted();
    host.advance(1.0);
    EXPECT_TRUE(visible("winBarner"));
    EXPECT_TRUE(visible("winCenter"));
    // Without a win the centred text replaces the title and the amount, so those two must be
    // hidden.
    EXPECT_FALSE(visible("winTitle"));
    EXPECT_FALSE(visible("winChips"));
    EXPECT_EQ(text("winCenter"), val("vp_not_reward"));
    EXPECT_EQ(sounds("Sound/Prize_NotWinning.mp3"), 1);
    EXPECT_TRUE(raisedCards().empty());
    EXPECT_TRUE(visible("btnDeal"));
    EXPECT_FALSE(visible("btnDraw"));
    EXPECT_EQ(text("text_Chips"), Utility::forShort(99800));
    EXPECT_FALSE(scene->isRoundInProgress());
    // The bet is locked during a round, so this step from 200 to 400 proves that the round has
    // really ended.
    tap("btnBetSize");
    EXPECT_EQ(scene->getCurrentBet(), 400u) << "bets work again";
}

TEST_F(VideoPokerTest, AWinLiftsTheWinningCardsShowsTheBannerAndTheNextDealLowersThem) {
    enter();
    dealAndSettle(kTwoPairs);
    host.audio().takeStarted();
    // The eight of hearts replaces the king, and 3-3-8-8-8 is a full house. The balance is 100000
    // - 200 + 1800 = 101600.
    finishRound({{2, H | 8}}, VideoPokerLogic::FullHouse, 1800, 101600);
    // All five cards belong to a full house, including the one just drawn.
    EXPECT_EQ(raisedCards(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(highlighted(3));
    EXPECT_TRUE(visible("winBarner"));
    EXPECT_EQ(text("winTitle"), val("vp_fullHouse"));
    EXPECT_EQ(text("winChips"), "1800");
    EXPECT_FALSE(visible("winCenter"));
    EXPECT_TRUE(effectShown(find("winBarner"), SceneVideoPoker::kWinEffectTag));
    EXPECT_TRUE(effectShown(tableLayer(), 101));
    EXPECT_TRUE(effectShown(tableLayer(), 102));
    EXPECT_EQ(sounds("Sound/Prize_Medium.mp3"), 1);
    EXPECT_EQ(text("text_Win"), val("vp_today") + " " + Utility::forShort(1800));

    tap("btnDeal");
    // The old result has to go at the tap itself; no deal answer has arrived yet.
    EXPECT_TRUE(raisedCards().empty());
    EXPECT_FALSE(highlighted(3));
    EXPECT_FALSE(visible("winBarner"));
    EXPECT_FALSE(effectShown(tableLayer(), 101));
}

TEST_F(VideoPokerTest, TwoPairWithoutAWinLiftsTheFourCardsButShowsNoBanner) {
    enter();
    dealAndSettle(kTwoPairs);
    host.audio().takeStarted();
    // The five of clubs leaves the two pairs as they were. Although nothing is won, the hand is
    // still marked with lifted cards and a sound, unlike the single pair above, which lifts
    // nothing and shows a text.
    finishRound({{2, C | 5}}, VideoPokerLogic::TwoPair, 0, 99800);
    EXPECT_EQ(raisedCards(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_FALSE(highlighted(3));
    EXPECT_FALSE(visible("winBarner"));
    EXPECT_EQ(sounds("Sound/Prize_Small.mp3"), 1);
}

TEST_F(VideoPokerTest, ARoyalFlushAtTheMaximumBetPlaysTheHugeEffectAndBelowItTheBigOne) {
    const struct {
        bool atMax;
        int shownTag, hiddenTag;
        // Compared as a whole list, so a missing, extra or misplaced sound fails as well.
        std::vector<std::string> sounds;
    } cases[] = {
        {true,
         SceneVideoPoker::kHugeEffectTag,
         SceneVideoPoker::kBigEffectTag,
         {"Sound/Prize_Big.mp3", "Sound/Chips_WinLarge.mp3", "Sound/Chips_WinSmall.mp3"}},
        {false, SceneVideoPoker::kBigEffectTag, SceneVideoPoker::kHugeEffectTag, {"Sound/Prize_Big.mp3"}},
    };
    for (const auto& c : cases) {
        enter();
        if (c.atMax)
            tap("btnMaxBet");
        dealAndSettle({S | 10, S | J, S | Q, S | K, H | 2});
        // Takes the requests sent so far, so the checks for new deals below start from nothing.
        sent();
        tap("btnDraw");
        // The ace of spades replaces the two of hearts at index 4 and completes ten to ace in
        // spades.
        drawAnswer({{4, S | A}});
        result(kOwnUid, VideoPokerLogic::RoyalFlush, 250000, 350000);
        EXPECT_TRUE(scene->isBigEffectPlaying()) << "at once, before the cards rest";
        // Empties the list of started sounds; the comparison below covers just the next half
        // second.
        host.audio().takeStarted();
        host.advance(0.5);
        EXPECT_TRUE(effectShown(effectLayer(), c.shownTag)) << c.atMax;
        EXPECT_FALSE(effectShown(effectLayer(), c.hiddenTag)) << c.atMax;
        EXPECT_EQ(sounds(), c.sounds) << c.atMax;
        EXPECT_EQ(text("winTitle"), val("vp_royalFlush"));

        // Both taps come while the effect plays. No deal may go out, even though the result has
        // already arrived.
        tap("btnDeal");
        tap("btnBetSize");
        EXPECT_TRUE(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).empty())
            << "the effect holds the buttons";
        // Makes 4.5 s since the result, enough for either effect to end and release the buttons.
        host.advance(4.0);
        EXPECT_FALSE(scene->isBigEffectPlaying()) << c.atMax;
        EXPECT_FALSE(effectShown(effectLayer(), c.shownTag)) << c.atMax;
        tap("btnDeal");
        EXPECT_EQ(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).size(), 1u) << c.atMax;
    }
}

TEST_F(VideoPokerTest, AnotherPlayersWinShowsABadgeOfItsSizeAtTheirSeat) {
    enter();
    constexpr std::int32_t kOther = 71;
    join(kOther, 4); // two seats on from the own seat: view 2
    PlayerView* seat = scene->getSeatViews().at(2);
    ASSERT_TRUE(seat->isOthersShown());
    const engine::Node* marker = find("effect_seat2");

    // A badge needs both a hand and a win: Single gets none despite its 200, and Flush gets none
    // because it won 0.
    const struct {
        std::uint32_t type;
        std::uint32_t win;
        const char* frame; // null: no badge
    } cases[] = {
        {VideoPokerLogic::FiveOfAKind, 90000, "AeardB_1.png"},
        {VideoPokerLogic::Straight, 400, "AeardM_1.png"},
        {VideoPokerLogic::Pair, 200, "AeardS_1.png"},
        {VideoPokerLogic::Single, 200, nullptr},
        {VideoPokerLogic::Flush, 0, nullptr},
    };
    // Too large for 32 bits, and raised by one for each row.
    std::int64_t money = 6000000000;
    for (const auto& c : cases) {
        // A badge left from the row before could pass for a new one, above all in the rows that
        // expect none.
        effectLayer()->removeChildByTag(SceneVideoPoker::kBadgeTag);
        result(kOther, c.type, c.win, static_cast<std::uint64_t>(++money));
        const auto* chips = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(seat, "LabelChips"));
        // The balance at the seat is updated even when no badge appears.
        EXPECT_EQ(chips->getString(), Utility::forShort(money));
        auto* badge = dynamic_cast<engine::Sprite*>(effectLayer()->getChildByTag(SceneVideoPoker::kBadgeTag));
        if (!c.frame) {
            EXPECT_EQ(badge, nullptr) << c.type;
            continue;
        }
        ASSERT_TRUE(badge) << c.type;
        EXPECT_TRUE(badge->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(c.frame)));
        // The badge and its marker may have different parents, so their positions are compared in
        // world space.
        const engine::Vec2 at = badge->getParent()->convertToWorldSpace(badge->getPosition());
        const engine::Vec2 expected = marker->getParent()->convertToWorldSpace(marker->getPosition());
        EXPECT_NEAR(at.x, expected.x, 0.01);
        EXPECT_NEAR(at.y, expected.y, 0.01);
    }
    result(kOther, VideoPokerLogic::FourOfAKind, 5000, 10);
    // Three runs of 1.2 s make 3.6 s: the badge is still there at 3.5 s and gone at 3.7 s.
    host.advance(3.5);
    EXPECT_TRUE(effectLayer()->getChildByTag(SceneVideoPoker::kBadgeTag)->isVisible());
    host.advance(0.2);
    EXPECT_FALSE(effectLayer()->getChildByTag(SceneVideoPoker::kBadgeTag)->isVisible()) << "three runs of 1.2 s";

    // Nobody at the table has this id, so the result must neither show a badge nor fail on the
    // search for a seat.
    result(999, VideoPokerLogic::RoyalFlush, 5000, 10);
    EXPECT_FALSE(effectLayer()->getChildByTag(SceneVideoPoker::kBadgeTag)->isVisible()) << "no seat, no badge";
}

TEST_F(VideoPokerTest, BalancesAboveFourBillionShowInFull) {
    // Above 4294967295, the largest unsigned 32-bit value.
    me->chips = 5000000000;
    enter();
    EXPECT_EQ(text("text_Chips"), Utility::forShort(5000000000));
    dealAndSettle(kTwoPairs);
    // 8589934592 is 2 to the power of 33, so a balance cut to 32 bits would read just 400.
    finishRound({{2, C | 5}}, VideoPokerLogic::TwoPair, 400, 8589934592 + 400);
    EXPECT_EQ(text("text_Chips"), Utility::forShort(8589934592 + 400));
    msg_g2c_attr_update update;
    update.set_playerid(kOwnUid);
    update.set_attr(chip);
    // 2 to the power of 40, which a cut to 32 bits would turn into 0. It comes as an account
    // message, so the label has to follow changes made outside a round too.
    update.set_value(std::int64_t{1} << 40);
    receive(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
    EXPECT_EQ(text("text_Chips"), Utility::forShort(std::int64_t{1} << 40));
    EXPECT_EQ(me->chips, std::int64_t{1} << 40);
}

TEST_F(VideoPokerTest, TooFewChipsOrADealRefusedWithCodeOneLeaveTheTableIdle) {
    // Less than the minimum bet of 200, so the client refuses by itself and sends nothing.
    me->chips = 150;
    enter();
    tap("btnDeal");
    EXPECT_EQ(messageBox(), val("common_chips_not_enough"));
    EXPECT_TRUE(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).empty());
    EXPECT_FALSE(scene->isRoundInProgress());
    // The box covers the table and takes its touches, so it must be closed before the next button
    // can be reached.
    tap("Message/BtnOK");
    host.frame();

    me->chips = 5000;
    tap("btnDeal");
    ASSERT_EQ(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).size(), 1u);
    EXPECT_TRUE(scene->isRoundInProgress());
    // The refusal carries five good cards on purpose: the code has to be looked at before the
    // cards.
    dealAnswer(kTwoPairs, common::code::kRequestRefused);
    EXPECT_FALSE(scene->isRoundInProgress());
    EXPECT_EQ(messageBox(), val("common_chips_not_enough"));
    EXPECT_TRUE(visible("btnDeal"));
    EXPECT_FALSE(visible("btnDraw"));
    EXPECT_TRUE(visible("KeepOut_Panel"));
    EXPECT_EQ(scene->getHandCards(), Cards{}) << "the refused deal's cards are not shown";
    tap("Message/BtnOK");
    host.frame();
    tap("btnBetSize");
    // The refused deal left the bet at 200, and one step makes it 400 again.
    EXPECT_EQ(scene->getCurrentBet(), 400u);
    tap("btnDeal");
    EXPECT_EQ(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).size(), 1u) << "the player can deal again";
}

TEST_F(VideoPokerTest, ADrawRefusedWithCodeOneEndsTheRoundWithoutAResult) {
    enter();
    dealAndSettle(kTwoPairs);
    tap("btnDraw");
    ASSERT_EQ(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DRAW_REQ).size(), 1u);
    // No result will follow a refused draw, so this answer itself has to end the round; waiting on
    // would leave the table locked.
    drawAnswer({}, common::code::kRequestRefused);
    EXPECT_FALSE(scene->isRoundInProgress());
    EXPECT_EQ(messageBox(), val("vp_draw_refused"));
    EXPECT_TRUE(visible("btnDeal"));
    EXPECT_FALSE(visible("btnDraw"));
    tap("Message/BtnOK");
    host.frame();
    tap("btnDeal");
    EXPECT_EQ(sent(ID1_CG_VIDEOPOKER, ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ).size(), 1u) << "the player can deal again";
}

TEST_F(VideoPokerTest, DealAnswersWithoutFiveGoodCardsAreIgnored) {
    enter();
    tap("btnDeal");
    // One card short. Its entries are good, so a scene that stored cards before checking the whole
    // message would be left with part of a hand.
    const auto four = cardsMessage({{0, D | 2}, {1, D | 3}, {2, D | 4}, {3, D | 5}});
    receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES, 0, &four);
    // Five cards, but index 7 lies outside the places 0 to 4 and must not be used to write into
    // the hand.
    const auto outOfRange = cardsMessage({{0, D | 2}, {1, D | 3}, {2, D | 4}, {3, D | 5}, {7, D | 6}});
    receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES, 0, &outOfRange);
    EXPECT_EQ(scene->getHandCards(), Cards{});
    EXPECT_FALSE(visible("btnDraw"));
    // One card too many, sent as a draw while the deal is still awaited, so the answer is also out
    // of turn.
    const auto six = cardsMessage({{0, D | 2}, {1, D | 3}, {2, D | 4}, {3, D | 5}, {4, D | 6}, {5, D | 7}});
    msg_g2c_videopoker_player_draw_res draw;
    *draw.mutable_cardsinfo() = six.cardsinfo();
    receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES, 0, &draw);
    EXPECT_EQ(scene->getHandCards(), Cards{});
}

// The round answers only what it asked: a stray or repeated answer must not deal, redraw or
// end a round behind the player's back.
TEST_F(VideoPokerTest, AnswersThatTheRoundDidNotAskForAreIgnored) {
    using Round = SceneVideoPoker::Round;
    enter();
    dealAnswer(kTwoPairs);
    result(kOwnUid, VideoPokerLogic::FullHouse, 1800, 101600);
    // Effects of a result appear with a delay, so time must pass before their absence means
    // anything.
    host.advance(1.0);
    EXPECT_EQ(scene->getRound(), Round::Idle);
    EXPECT_EQ(scene->getHandCards(), Cards{}) << "a deal nobody asked for";
    EXPECT_FALSE(visible("winBarner")) << "a result without a round";

    dealAndSettle(kTwoPairs);
    // The player is still choosing holds and has asked for no draw; neither this answer nor the
    // result after it may end the round.
    drawAnswer({{2, H | 8}});
    result(kOwnUid, VideoPokerLogic::FullHouse, 1800, 101600);
    host.advance(1.0);
    EXPECT_EQ(scene->getRound(), Round::Holding);
    EXPECT_EQ(scene->getHandCards(), kTwoPairs) << "a draw nobody asked for";
    EXPECT_FALSE(visible("winBarner"));
    EXPECT_EQ(heldCards(), (std::vector<int>{1, 2, 4, 5})) << "the holds stand";

    tap("btnDraw");
    EXPECT_EQ(scene->getRound(), Round::WaitingForDraw);
    drawAnswer({{2, H | 8}});
    EXPECT_EQ(scene->getRound(), Round::Drawing);
    // A different card from the first draw, so that taking the repeated answer would replace the
    // eight of hearts and show.
    drawAnswer({{2, C | 5}});
    dealAnswer(kRoyal);
    host.advance(1.0);
    EXPECT_EQ(scene->getRound(), Round::WaitingForResult);
    // The first draw stands: the threes and eights with the eight of hearts at index 2.
    EXPECT_EQ(scene->getHandCards(), (Cards{D | 3, C | 3, H | 8, S | 8, D | 8})) << "one draw per round";
    result(kOwnUid, VideoPokerLogic::FullHouse, 1800, 101600);
    // Counted twice, the result would give a day's win of 3600 and a balance of 103400; the checks
    // below expect the first result alone.
    result(kOwnUid, VideoPokerLogic::FullHouse, 1800, 103400);
    host.advance(1.0);
    EXPECT_EQ(scene->getRound(), Round::Idle);
    EXPECT_EQ(scene->getTodayWin(), 1800) << "one result per round";
    EXPECT_EQ(text("text_Chips"), Utility::forShort(101600));
}

TEST_F(VideoPokerTest, TheJackpotAndTodaysWinFollowTheRoomStateAndTheResults) {
    enter();
    msg_g2c_videopoker_roominfo info;
    // Beyond 32 bits again; the jackpot is written in full with separators, while the day's win
    // below goes through forShort().
    info.set_curjackpot(123456789012);
    info.set_todaywinbet(3000);
    receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_ROOMINFO, 0, &info);
    EXPECT_EQ(text("text_jackpot"), "123,456,789,012");
    EXPECT_EQ(text("text_Win"), val("vp_today") + " " + Utility::forShort(3000));

    msg_g2c_jackpot_change change;
    // The new jackpot replaces the old one and is not added to it. It arrives as a room message,
    // not a video poker one.
    change.set_jackpot(5000000001);
    receive(ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE, 0, &change);
    EXPECT_EQ(text("text_jackpot"), "5,000,000,001");

    dealAndSettle(kTwoPairs);
    finishRound({{2, H | 8}}, VideoPokerLogic::FullHouse, 1800, 101600);
    // The room state gave 3000 and the round won 1800, so the scene has to add its own win to the
    // server's sum.
    EXPECT_EQ(scene->getTodayWin(), 4800);
    EXPECT_EQ(text("text_Win"), val("vp_today") + " " + Utility::forShort(4800));
}

} // namespace
} // namespace videopoker_test
