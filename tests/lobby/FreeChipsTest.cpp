/*
 * Drives the lobby's free chips tile from the fake server and reads back what the tile shows. A
 * test opens the lobby, feeds the tile with store(), moves time on with host.advance() and then
 * checks the label, the bar or the requests sent. The tile counts up by itself between answers, so
 * the expected figures follow from the hourly rate and the seconds passed. Reading the requests or
 * the started sounds empties their record, so a later check sees just what came since.
 */
#include "LobbyTestSupport.h"
#include "common/ResultCodes.h"

#include "engine/ui/LoadingBar.h"

namespace lobby_test {
namespace {

constexpr int kCapacityWindow = 10012;

class FreeChipsTest : public LobbyTest {
protected:
    void store(std::int64_t capacity, std::int64_t chips) {
        msg_g2c_get_free_chips state;
        state.set_capacity(capacity);
        state.set_chips(chips);
        fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, common::code::kFreeChipsState, &state);
    }
    std::string label() const {
        auto* text = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(freeChips(), "Label"));
        return text ? text->getString() : "<none>";
    }
    // A missing bar gives -1, which is no percentage, so it cannot pass for an empty store.
    float bar() const {
        auto* loading = dynamic_cast<engine::ui::LoadingBar*>(engine::ui::Helper::seekWidgetByName(freeChips(), "Bar"));
        return loading ? loading->getPercent() : -1;
    }
    void touchStore() { tap(engine::ui::Helper::seekWidgetByName(freeChips(), "Btn")); }
    std::vector<std::uint16_t> freeChipsRequests() {
        std::vector<std::uint16_t> codes;
        for (const Packet& packet : sent(ID1_CG, ID2_C2G_GET_FREE_CHIPS))
            codes.push_back(packet.head.code);
        return codes;
    }
    // The window is hidden, not removed, and must have been opened before, since the child found
    // by its tag is used without a check.
    void closeCapacityWindow() { host.scene()->getChildByTag(kCapacityWindow)->setVisible(false); }
};

TEST_F(FreeChipsTest, EveryNewLobbyAsksForTheStore) {
    // Switches scenes directly, because openLobby() throws away the packets sent while the lobby
    // starts, and those are what this test reads.
    SceneSwitch::switchScene(e_scene_lobby);
    host.advance(0.5);
    EXPECT_EQ(freeChipsRequests(), std::vector<std::uint16_t>{common::code::kFreeChipsState});
}

TEST_F(FreeChipsTest, TheStoreCountsUpOnceASecondFromTheHourlyRateUpToItsCapacity) {
    openLobby();
    EXPECT_DOUBLE_EQ(freeChips()->chipsPerSecond() * 3600, 100) << "level 1 without VIP level";
    store(888, 0);
    EXPECT_EQ(label(), "0");
    EXPECT_FLOAT_EQ(bar(), 3);
    // At 100 an hour a chip takes 36 s: 35.5 s earn nothing whole, 36.5 s earn one. One chip of
    // 888 is about 0.1 percent, so the bar stays at its least value of 3.
    host.advance(35.5);
    EXPECT_EQ(label(), "0");
    host.advance(1.0);
    EXPECT_EQ(label(), "1") << "36 s at 100 an hour";
    EXPECT_FLOAT_EQ(bar(), 3) << "a sliver of the store still shows the least bar";

    store(888, 880);
    EXPECT_EQ(label(), "880");
    EXPECT_NEAR(bar(), 99.1, 0.1);
    // 600 s would add 16 chips to the 880, so this runs well past the capacity and shows that the
    // count stops there.
    host.advance(600);
    EXPECT_EQ(label(), "888");
    EXPECT_EQ(freeChips()->getChips(), 888);
    EXPECT_FLOAT_EQ(bar(), 100);
}

TEST_F(FreeChipsTest, AHigherRateFillsFaster) {
    me->vipLevel = 2;
    me->level = 11;
    openLobby();
    EXPECT_DOUBLE_EQ(freeChips()->chipsPerSecond() * 3600, 160 + 11 + 99);
    store(100000, 0);
    host.advance(40.5);
    EXPECT_EQ(label(), "3") << "40 s at 270 an hour";
}

TEST_F(FreeChipsTest, ATouchCollectsAndASecondWithinFiveSecondsOpensTheCapacityWindow) {
    openLobby();
    store(888, 500);
    touchStore();
    EXPECT_EQ(freeChipsRequests(), std::vector<std::uint16_t>{common::code::kFreeChipsCollect});
    EXPECT_NE(Loading::get(freeChips()), nullptr);
    EXPECT_FALSE(windowShown(kCapacityWindow));

    host.advance(2);
    touchStore();
    host.advance(0.3);
    EXPECT_TRUE(windowShown(kCapacityWindow));
    EXPECT_EQ(freeChipsRequests(), std::vector<std::uint16_t>{common::code::kFreeChipsState})
        << "the capacity window asks for the store; nothing is collected";
    closeCapacityWindow();

    fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, common::code::kFreeChipsCollect);
    EXPECT_EQ(Loading::get(freeChips()), nullptr);
    EXPECT_EQ(label(), "0");
    EXPECT_FLOAT_EQ(bar(), 3);

    store(888, 40);
    // By now 2 + 0.3 + 3 s have passed since the first touch, so the five seconds are over, and
    // the new 40 chips give the touch something to collect.
    host.advance(3);
    touchStore();
    EXPECT_EQ(freeChipsRequests(), std::vector<std::uint16_t>{common::code::kFreeChipsCollect}) << "five seconds on";
}

TEST_F(FreeChipsTest, AnEmptyStoreOpensTheCapacityWindowInstead) {
    openLobby();
    store(888, 0);
    touchStore();
    host.advance(0.3);
    EXPECT_TRUE(windowShown(kCapacityWindow));
    EXPECT_EQ(freeChipsRequests(), std::vector<std::uint16_t>{common::code::kFreeChipsState});
}

TEST_F(FreeChipsTest, ACollectionWithoutAnswerOnlyDropsTheIndicatorAndTheStoreKeepsCounting) {
    openLobby();
    store(888, 500);
    touchStore();
    host.advance(5.2);
    EXPECT_EQ(Loading::get(freeChips()), nullptr);
    EXPECT_EQ(messageBox(), kNoBox);
    EXPECT_EQ(label(), "500") << "five seconds at 100 an hour add nothing yet";
    // Together with the 5.2 s before, 41.2 s at 100 an hour make 1.14 chips, so exactly one is
    // added to the 500.
    host.advance(36);
    EXPECT_EQ(label(), "501");
}

TEST_F(FreeChipsTest, ACollectedAnswerPlaysTheLobbysEffectOnce) {
    openLobby();
    engine::Node* effect = host.find("Effect_GetFreeChips");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isVisible());
    fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, common::code::kFreeChipsState - 1);
    EXPECT_FALSE(effect->isVisible()) << "only a collection";
    fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, common::code::kFreeChipsCollect);
    EXPECT_TRUE(effect->isVisible());
    const auto sounds = host.audio().takeStarted();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].file, SceneLobby::kCollectSound);
    host.advance(3);
    EXPECT_FALSE(effect->isVisible());
}

TEST_F(FreeChipsTest, AStoreAnswerThatDoesNotParseLeavesTheTileAsItWas) {
    openLobby();
    store(888, 300);
    // The state code comes without a body here, which is the answer that cannot be parsed.
    fromServer(ID1_CG, ID2_G2C_GET_FREE_CHIPS, common::code::kFreeChipsState);
    EXPECT_EQ(label(), "300");
    EXPECT_EQ(freeChips()->getCapacity(), 888);
}

TEST_F(FreeChipsTest, TheTileKeepsItsHandlerAfterTheGridWentToAGameAndBack) {
    openLobby();
    // Showing a game's rooms takes the tile out of the grid, and the lobby tab puts the same tile
    // back; it must still hear the server afterwards.
    tapGameTile(4);
    tap("BtnLobby");
    host.advance(0.3);
    store(888, 250);
    EXPECT_EQ(label(), "250");
    host.advance(36.5);
    EXPECT_EQ(label(), "251");
}

} // namespace
} // namespace lobby_test
