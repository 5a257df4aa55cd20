/*
 * Plays slots rooms against an in-memory server on a manual clock, so a spin can be checked at
 * each stage. A spin test calls enter, then roomInfo, which makes the scene listen for results,
 * presses start and sends a result; the scene goes from Play to WaitingResult to Settle and,
 * within kLanding, back to Play. Server updates reach the player model at once, but the chips
 * label and the level-up effect wait until the reels rest. bets() and sounds() take out what has
 * gathered, so an early call clears the record for a later check.
 */
#include "games/slots/SceneSlots.h"
#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "RoomSceneTest.h"
#include "common/ResultCodes.h"
#include "core/Items.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "games/slots/Lines.h"
#include "games/slots/Reel3R.h"
#include "games/slots/Reels3R5C.h"
#include "games/slots/ScoreBoard.h"
#include "games/slots/Sound.h"
#include "games/slots/WinAnimation.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/2d/Label.h"
#include "engine/2d/MenuItemImage.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/LayoutAnimation.h"

#include <gtest/gtest.h>

namespace slots_test {
namespace {

using test_support::Packet;
using Sound = SlotsComponent::Sound;

// A slots room of the given level on the manual clock, its gate on the in-memory server; the
// local player sits in seat 2 of six with 100,000 chips.
class SceneSlotsTest : public test_support::RoomSceneTest<SceneSlots> {
protected:
    static constexpr std::int32_t kOwnUid = 700;
    // Long enough for the last reel to land after a result.
    static constexpr double kLanding = 4 + 0.95 + 1.735 + 0.1;

    SceneSlotsTest() : RoomSceneTest(kOwnUid) {
        seatInRoom(e_game_type_slots, 4);
        // The level starts at 3 so that an update to 4 counts as a gain, which the level-up test
        // needs.
        me->level = 3;
        me->exp = 20;
    }
    // Sound is a singleton and would otherwise carry over into the next test.
    ~SceneSlotsTest() override { Sound::destroy(); }

    // Opens a new room scene; a test may call it again for another level. The room level must be
    // set before create, which returns null for a level without bets. The packets and sounds of
    // entering are thrown away, so that bets() and sounds() begin with the test's own actions.
    void enter(int level = 1) {
        me->roomLevel = level;
        scene = SceneSlots::create();
        ASSERT_TRUE(scene);
        host.run(scene);
        gate.sent();
        host.audio().takeStarted();
    }
    // Must come before any result: the scene registers its result handler only once the room info
    // has arrived.
    void roomInfo(std::uint64_t jackpot = 123456, std::uint64_t today = 2500) {
        msg_g2c_slots_room_info info;
        info.set_curjackpot(jackpot);
        info.set_todaywinbet(today);
        gate.send(ID1_CG_SLOTS, ID2_G2C_SLOTS_ROOM_INFO, 0, &info);
    }
    // symbols holds the fifteen places row by row, five to a row: "777771234523456" is 77777 over
    // 12345 over 23456. uid says whose spin it was, and code stays 0 unless the spin is to be
    // refused.
    void result(std::int32_t uid, const std::string& symbols, std::uint64_t win, E_SLOTS_WINTYPE type,
                std::uint16_t code = 0) {
        msg_g2c_slots_result message;
        message.set_playerid(static_cast<std::uint32_t>(uid));
        message.set_results(symbols);
        message.set_winbets(win);
        message.set_wintype(type);
        gate.send(ID1_CG_SLOTS, ID2_G2C_SLOTS_RESULT, code, &message);
    }
    void attr(std::int32_t uid, e_attr which, std::int64_t value) {
        msg_g2c_attr_update update;
        update.set_playerid(static_cast<std::uint32_t>(uid));
        update.set_attr(which);
        update.set_value(value);
        gate.send(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
    }
    void join(std::int32_t uid, std::int32_t seat) { RoomSceneTest::join(uid, seat, {1, 2, 5000, 2, 3}); }

    std::string label(engine::Node* node) const {
        const auto* found = dynamic_cast<const engine::Label*>(node);
        return found ? found->getString() : "<none>";
    }
    std::string labelText(const char* name) const { return label(host.find(name)); }
    std::string chips() const { return labelText("ChipsValue"); }
    std::string today() const { return labelText("TodayValue"); }
    std::string totalBet() const { return labelText("TotalBetValue"); }
    std::string betValue() const { return labelText("BetPerLineValue"); }
    std::string lineValue() const { return labelText("LinesValue"); }
    bool startEnabled() const { return dynamic_cast<engine::MenuItemImage*>(host.find("btnStart"))->isEnabled(); }
    std::vector<Packet> bets() { return gate.sent(ID1_CG_SLOTS, ID2_C2G_SLOTS_BET); }
    std::vector<int> shownLines() const {
        std::vector<int> shown;
        for (int line = 1; line <= 9; ++line)
            if (scene->getLines()->linePicture(line)->isVisible())
                shown.push_back(line);
        return shown;
    }
    // Start pressed, accepted and the result landed.
    void spin(const std::string& symbols, std::uint64_t win, E_SLOTS_WINTYPE type) {
        tap("btnStart");
        host.advance(0.5);
        result(kOwnUid, symbols, win, type);
        host.advance(kLanding);
    }
};

// Five 7s on the top row: line 2 pays; nothing else does.
const std::string kTopSevens = "777771234523456";
// Each row is 12345, so a reel shows one symbol three times and any line across the reels reads 1,
// 2, 3, 4, 5: nothing pays.
const std::string kNoWin = "123451234512345";

TEST_F(SceneSlotsTest, BetsPerLineFollowTheRoomLevelAndALevelWithoutBetsMakesNoRoom) {
    const struct {
        int level;
        std::vector<std::string> cycle;
    } levels[] = {
        {1, {"10", "20", "30", "60", "100", "10"}},
        {3, {"1K", "2K", "3K", "6K", "10K", "1K"}},
    };
    for (const auto& level : levels) {
        enter(level.level);
        std::vector<std::string> shown{betValue()};
        // The first value is shown on entering, before any tap; five taps then go through the rest
        // of the row. At level 1 they give 20, 30, 60, 100 and, past the last option, 10 again.
        for (std::size_t i = 1; i < level.cycle.size(); ++i) {
            tap("btnBetPerLine");
            shown.push_back(betValue());
        }
        EXPECT_EQ(shown, level.cycle) << "level " << level.level;
    }
    for (int level : {0, 5}) {
        me->roomLevel = level;
        EXPECT_FALSE(SceneSlots::create()) << level;
    }
}

TEST_F(SceneSlotsTest, BetMaxAtLevelTwoPlaysNineLinesOfAThousandAndTheLinesWrapAfterNine) {
    enter(2);
    EXPECT_EQ(totalBet(), val("slots_total_bet") + " $" + Utility::forShort(100));
    // Takes the highest of level 2's five bets and all nine lines: 9 * 1000 = 9000 in place of the
    // opening 1 * 100.
    tap("btnBetMax");
    EXPECT_EQ(scene->getBetPerLine(), 1000);
    EXPECT_EQ(scene->getLineCount(), 9);
    EXPECT_EQ(betValue(), Utility::forShort(1000));
    EXPECT_EQ(lineValue(), "9");
    EXPECT_EQ(totalBet(), val("slots_total_bet") + " $" + Utility::forShort(9 * 1000));
    EXPECT_EQ(shownLines(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // One more than nine lines wraps to one; the bet stays at 1000, so the second tap gives a
    // total of 2 * 1000.
    tap("btnLines");
    EXPECT_EQ(lineValue(), "1");
    EXPECT_EQ(shownLines(), std::vector<int>{1});
    tap("btnLines");
    EXPECT_EQ(shownLines(), (std::vector<int>{1, 2}));
    EXPECT_EQ(totalBet(), val("slots_total_bet") + " $" + Utility::forShort(2 * 1000));
    tap("btnBetPerLine");
    EXPECT_EQ(scene->getBetPerLine(), 100) << "from the fifth option back to the first";
}

TEST_F(SceneSlotsTest, AStakeAboveTheChipsShowsTheMessageAndSendsNothing) {
    me->chips = 50;
    enter(1);
    // Three taps go from 10 through 20 and 30 to 60. On one line the stake is 60 against 50 chips,
    // the first option above them.
    for (int i = 0; i < 3; ++i)
        tap("btnBetPerLine");
    EXPECT_EQ(scene->getBetPerLine(), 60);
    tap("btnStart");
    EXPECT_EQ(test_support::messageBoxText(host), val("common_chips_not_enough"));
    EXPECT_TRUE(bets().empty());
    EXPECT_EQ(scene->getState(), SceneSlots::Play);
    EXPECT_EQ(sounds().front(), Sound::Sound_Name_OnStartBtn);
}

TEST_F(SceneSlotsTest, ASpinSendsTheBetShowsTheBalanceLessTheStakeAndHoldsBackTheServersUpdates) {
    enter(1);
    roomInfo();
    // Two taps make three lines; at 10 a line the stake is 30, which leaves 100,000 - 30 = 99,970
    // to show.
    tap("btnLines");
    tap("btnLines");
    tap("btnStart");
    auto sent = bets();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].as<msg_c2g_slots_bet>().line(), 3u);
    EXPECT_EQ(sent[0].as<msg_c2g_slots_bet>().bet(), 10u);
    EXPECT_EQ(scene->getState(), SceneSlots::WaitingResult);
    EXPECT_FALSE(startEnabled());
    EXPECT_EQ(chips(), "$" + Utility::forShort(100000 - 30));
    EXPECT_EQ(scene->getReels()->getReels()[0]->getState(), SlotsComponent::Reel3R::Spinning);
    tap("btnStart");
    EXPECT_TRUE(bets().empty()) << "one spin at a time";

    // The server has taken the stake and paid the win before it answers.
    attr(kOwnUid, chip, 100000 - 30 + 40);
    attr(kOwnUid, level, 4);
    host.frame();
    EXPECT_EQ(chips(), "$" + Utility::forShort(100000 - 30)) << "not shown while the reels turn";
    EXPECT_EQ(me->chips, 100000 - 30 + 40) << "the player model has it";
    result(kOwnUid, kTopSevens, 40, E_SLOTS_WINTYPE_MEDIUM);
    EXPECT_EQ(scene->getState(), SceneSlots::Settle);
    // Four seconds are less than kLanding, 6.785, so the reels are still landing; the remaining
    // 2.785 s bring them to rest.
    host.advance(4.0);
    EXPECT_EQ(chips(), "$" + Utility::forShort(100000 - 30)) << "still landing";
    host.advance(kLanding - 4.0);
    EXPECT_EQ(scene->getState(), SceneSlots::Play);
    EXPECT_TRUE(startEnabled());
    // 100,000 - 30 + 40 = 100,010: the label catches up with the model, which has had the figure
    // since the update. The win is not added a second time.
    EXPECT_EQ(chips(), "$" + Utility::forShort(100000 + 10));
    EXPECT_EQ(today(), val("slots_today") + " $" + Utility::forShort(2500 + 40));
    // No update carries the day's figure; the scene itself adds the result's 40 to the 2500 of the
    // room info.
    EXPECT_EQ(scene->getTodayWin(), 2540);

    // At rest the server's updates show at once.
    attr(kOwnUid, chip, 777);
    EXPECT_EQ(chips(), "$" + Utility::forShort(777));
}

TEST_F(SceneSlotsTest, ABigWinLandsOnTheServersSymbolsCyclesItsLinesAndPlaysTheEffect) {
    enter(1);
    roomInfo();
    tap("btnLines");
    tap("btnLines"); // three lines: the top row of sevens is line 2
    // Clears the sounds gathered so far, so that the counts below cover this spin alone.
    sounds();
    tap("btnStart");
    host.advance(0.5);
    result(kOwnUid, kTopSevens, 450, E_SLOTS_WINTYPE_BIG);
    tap("btnLines"); // changing the lines during the spin changes nothing for it
    host.advance(kLanding);
    const auto& reels = scene->getReels()->getReels();
    // Reel 0 shows the first character of each row, 7, 1, 2, and reel 4 the fifth, 7, 5, 6.
    EXPECT_EQ(reels[0]->getShowingSymbols(), (std::array<int, 3>{7, 1, 2}));
    EXPECT_EQ(reels[4]->getShowingSymbols(), (std::array<int, 3>{7, 5, 6}));
    const std::vector<std::string> heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Sound::Sound_Name_Win3), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SlotsComponent::Reel3R::kStopSound), 5);
    EXPECT_EQ(scene->getLines()->getWinList(), (std::vector<SlotsComponent::Lines::WinEntry>{{5, 7, 2}}));
    EXPECT_EQ(shownLines(), std::vector<int>{2});
    engine::ui::Widget* effect = scene->getWinAnimation()->getEffect();
    EXPECT_TRUE(effect->getLayoutAnimation("Animation0")->isPlaying());
    EXPECT_GT(effect->getOpacity(), 0);
    EXPECT_FALSE(scene->getWinAnimation()->getScoreBoard()->isHidden());
    host.advance(2.2);
    EXPECT_EQ(sounds(), std::vector<std::string>{Sound::Sound_Name_Line3}) << "the line cycle runs";

    // Start works again while the win is still being shown, since the scene is back in Play once
    // the reels rest.
    tap("btnStart");
    EXPECT_TRUE(shownLines().empty()) << "the next spin ends the celebration";
    EXPECT_TRUE(scene->getWinAnimation()->getScoreBoard()->isHidden());
}

TEST_F(SceneSlotsTest, ASpinWithoutAWinPlaysTheLosingSound) {
    enter(1);
    roomInfo();
    sounds();
    spin(kNoWin, 0, E_SLOTS_WINTYPE_NORMAL);
    const std::vector<std::string> heard = sounds();
    ASSERT_FALSE(heard.empty());
    // The reels' stop sounds come first, so the losing sound must be the last one heard.
    EXPECT_EQ(heard.back(), Sound::Sound_Name_Lose);
    EXPECT_TRUE(shownLines().empty());
}

TEST_F(SceneSlotsTest, ARefusedOrUnreadableSpinComesBackToPlayWithTheModelsBalance) {
    enter(1);
    roomInfo();
    // A readable result has exactly fifteen characters, and neither 0 nor b is a symbol. All rows
    // must end like a refusal: back to Play with start enabled and nothing charged.
    const struct {
        const char* what;
        std::string symbols;
        std::uint16_t code;
    } cases[] = {
        {"refused", kNoWin, common::code::kSlotsSpinRefused}, {"fourteen symbols", "12345123451234", 0},
        {"sixteen symbols", "1234512345123451", 0},           {"a zero", "123451234512340", 0},
        {"a letter past the wild", "12345123451234b", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew in each round: a spin that gave no usable result has to stop on the symbols
        // shown before it.
        const SlotsComponent::Symbols before = scene->getReels()->getSymbols();
        tap("btnStart");
        EXPECT_EQ(chips(), "$" + Utility::forShort(100000 - 10));
        result(kOwnUid, c.symbols, 0, E_SLOTS_WINTYPE_NORMAL, c.code);
        EXPECT_EQ(scene->getState(), SceneSlots::Play);
        EXPECT_TRUE(startEnabled());
        EXPECT_EQ(chips(), "$" + Utility::forShort(100000)) << "the player model was never charged";
        host.advance(kLanding);
        for (const auto& reel : scene->getReels()->getReels())
            EXPECT_EQ(reel->getState(), SlotsComponent::Reel3R::Idle) << "the machine is not left turning";
        EXPECT_EQ(scene->getReels()->getSymbols(), before);
    }
    // A refusal for someone else, or when no spin waits, changes nothing.
    result(kOwnUid + 1, kNoWin, 0, E_SLOTS_WINTYPE_NORMAL, common::code::kSlotsSpinRefused);
    result(kOwnUid, kNoWin, 0, E_SLOTS_WINTYPE_NORMAL, common::code::kSlotsSpinRefused);
    EXPECT_EQ(scene->getState(), SceneSlots::Play);
}

TEST_F(SceneSlotsTest, OtherPlayersLightTheirSeatsAndFlashThemWhenTheyWin) {
    enter(1);
    roomInfo();
    // Light i belongs to seat (2 + 1 + i) mod 6: seats 3, 4, 5, 0, 1.
    join(801, 4);
    join(802, 0);
    EXPECT_EQ(scene->getSeatLight(4)->getPictureName(), SceneSlots::kLightOn);
    EXPECT_EQ(scene->getSeatLight(0)->getPictureName(), SceneSlots::kLightOn);
    EXPECT_EQ(scene->getSeatLight(3)->getPictureName(), SceneSlots::kLightOff);
    EXPECT_EQ(scene->getSeatLight(kOwnSeat), nullptr) << "no light for the local player's own seat";

    const auto flashes = [&] { return host.findAll(SceneSlots::kFlashName).size(); };
    result(801, kNoWin, 0, E_SLOTS_WINTYPE_NORMAL);
    EXPECT_EQ(flashes(), 0u) << "no flash without a win";
    result(801, kTopSevens, 300, E_SLOTS_WINTYPE_MEDIUM);
    ASSERT_EQ(flashes(), 1u);
    auto* flash = dynamic_cast<engine::Sprite*>(host.find(SceneSlots::kFlashName));
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->getPictureName(), "lightB1.png");
    EXPECT_EQ(flash->getPosition(), scene->getSeatLight(4)->getPosition() + engine::Vec2(2, 15));
    EXPECT_EQ(scene->getState(), SceneSlots::Play) << "another player's result is not ours";
    host.advance(2.1);
    EXPECT_EQ(flashes(), 0u) << "the flash removes itself";
    // 999 has no seat here, so there is no light to flash although the result is a big win.
    result(999, kTopSevens, 300, E_SLOTS_WINTYPE_BIG);
    EXPECT_EQ(flashes(), 0u) << "a player not in the room";

    leave(801);
    // Only the seat that was left goes dark; 802 in seat 0 keeps its light.
    EXPECT_EQ(scene->getSeatLight(4)->getPictureName(), SceneSlots::kLightOff);
    EXPECT_FALSE(Room::hasPlayer(801));
    EXPECT_EQ(scene->getSeatLight(0)->getPictureName(), SceneSlots::kLightOn);
}

TEST_F(SceneSlotsTest, ALevelGainedDuringASpinPlaysItsEffectOnceTheReelsStop) {
    enter(1);
    roomInfo();
    tap("btnStart");
    // The update arrives before the result, so the effect has to be held until the reels rest; the
    // view's child with tag 100 is that effect.
    attr(kOwnUid, level, 4);
    result(kOwnUid, kNoWin, 0, E_SLOTS_WINTYPE_NORMAL);
    PlayerView* self = scene->getSeatViews()[0];
    EXPECT_EQ(self->getChildByTag(100), nullptr) << "no level-up effect while the reels turn";
    host.advance(kLanding);
    ASSERT_NE(self->getChildByTag(100), nullptr);
    EXPECT_TRUE(self->getChildByTag(100)->isVisible());
}

TEST_F(SceneSlotsTest, TheRoomInfoShowsJackpotAndTodayAndOpensTheResultsWhichCloseOnLeaving) {
    enter(1);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SLOTS, ID2_G2C_SLOTS_ROOM_INFO), 1u);
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SLOTS, ID2_G2C_SLOTS_RESULT), 0u);
    EXPECT_EQ(today(), val("slots_today"));
    roomInfo(9876543, 1200);
    EXPECT_EQ(labelText("JackpotValue"), "9,876,543");
    EXPECT_EQ(today(), val("slots_today") + " $" + Utility::forShort(1200));
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SLOTS, ID2_G2C_SLOTS_RESULT), 1u);
    msg_g2c_jackpot_change change;
    change.set_jackpot(9876600);
    // The change comes under the room's message group, not the slots one, and replaces the figure
    // outright: 9,876,600 is the new jackpot, not an addition.
    gate.send(ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE, 0, &change);
    EXPECT_EQ(labelText("JackpotValue"), "9,876,600");
    EXPECT_TRUE(Sound::getInstance().isLoaded());

    // Leaving has to undo both steps, the handler present on entering and the one added by the
    // room info, and it unloads the sounds as well.
    leaveRoom();
    for (std::uint16_t id2 : {ID2_G2C_SLOTS_ROOM_INFO, ID2_G2C_SLOTS_RESULT})
        EXPECT_EQ(Net::instance().handlerCount(ID1_CG_SLOTS, id2), 0u) << id2;
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE), 0u);
    EXPECT_FALSE(Sound::getInstance().isLoaded());
}

} // namespace
} // namespace slots_test
