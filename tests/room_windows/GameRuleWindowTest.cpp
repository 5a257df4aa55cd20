/*
 * Drives the rules window by touches, as a player would, and checks its pages, page markers, sound
 * and closing. A test opens the window for a game, lets the host run until the animation is over,
 * then swipes or taps and reads the widgets by path. The window belongs to the scene and keeps the
 * game it was first opened for, so a test that goes through several games needs a fresh scene for
 * each.
 */
#include "RoomWindowsTestSupport.h"

#include "room/GameRuleWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"

namespace room_windows_test {
namespace {

class GameRuleWindowTest : public RoomWindowsTest {
protected:
    GameRuleWindow* window() const { return GameRuleWindow::instance(); }

    // The clock has to run on after show() so that the checks and touches meet the window once it
    // has opened.
    void open(e_game_type type) {
        GameRuleWindow::show(type);
        host.advance(0.3);
    }
    void close() {
        // Below the window's frame, on the dimmed backdrop.
        host.tap({320, 20});
        host.advance(0.4);
    }
    // Drags from x 500 to 150 in steps of 50 with a frame after each, so the page view sees a
    // movement and not a jump. The wait at the end lets the page come to rest before its index is
    // read.
    void swipeLeft() {
        host.touchBegan({500, 480});
        for (int x = 450; x >= 150; x -= 50) {
            host.touchMoved({static_cast<float>(x), 480});
            host.frame();
        }
        host.touchEnded({150, 480});
        host.advance(0.4);
    }
    engine::ui::PageView* pages() const { return window()->getPageView(); }
    // Which markers show the selected picture, "1", "2", "3" in order.
    std::string selectedMarkers() const {
        std::string selected;
        for (int i = 1; i <= 3; ++i) {
            // A two-page layout has no "Point3"; the lookup then gives null and the marker is
            // passed over.
            const auto* marker = dynamic_cast<engine::ui::ImageView*>(host.find("Rules/Point" + std::to_string(i)));
            if (marker && marker->getPictureName() == GameRuleWindow::kMarkerSelected)
                selected += std::to_string(i);
        }
        return selected;
    }
    // Without a new scene the next open() would show the rules of the earlier game again. The
    // frame lets the director carry out the replacement.
    void newScene() {
        scene = engine::Scene::create();
        host.director().replaceScene(scene);
        host.frame();
    }
};

TEST_F(GameRuleWindowTest, EachGameHasItsOwnRulesOfTwoOrThreePages) {
    const struct {
        e_game_type type;
        const char* layout;
        std::size_t pages;
        const char* title;
    } games[] = {
        {e_game_type_roulette, "Rules_Roulette.json", 2, "rules_ro_title"},
        {e_game_type_videopoker, "Rules_VideoPoker.json", 3, "rules_vp_title"},
        {e_game_type_baccarat, "Rules_Baccarat.json", 3, "rules_ba_title"},
        {e_game_type_slots, "Rules_Slots.json", 2, "rules_sl_title"},
        {e_game_type_texasholdem, "Rules_TexasHoldem.json", 3, "rules_th_title"},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game.layout);
        newScene();
        // Empties the list of started sounds, so that the single sound counted below is the one of
        // this opening.
        host.audio().takeStarted();
        EXPECT_STREQ(GameRuleWindow::layoutFor(game.type), game.layout);
        open(game.type);
        ASSERT_TRUE(window()->isVisible());
        EXPECT_EQ(window()->getLocalZOrder(), 10008);
        const auto started = host.audio().takeStarted();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].file, "Sound/sfx_ui_popup.mp3");
        EXPECT_EQ(textOf("Rules/Title"), Strings::instance().val(game.title));
        ASSERT_TRUE(pages());
        EXPECT_EQ(pages()->getPages().size(), game.pages);
        EXPECT_EQ(selectedMarkers(), "1");
        // The third marker must exist exactly when there is a third page; a two-page game with a
        // spare marker fails too.
        EXPECT_EQ(host.find("Rules/Point3") != nullptr, game.pages == 3);
    }
}

TEST_F(GameRuleWindowTest, TheMarkerFollowsThePageAndReopeningStartsOnTheFirst) {
    // One game with three pages and one with two, as their layouts have different numbers of
    // markers.
    for (e_game_type type : {e_game_type_videopoker, e_game_type_roulette}) {
        SCOPED_TRACE(GameRuleWindow::layoutFor(type));
        newScene();
        open(type);
        swipeLeft();
        EXPECT_EQ(pages()->getCurrentPageIndex(), 1u);
        EXPECT_EQ(selectedMarkers(), "2");

        close();
        EXPECT_FALSE(window()->isVisible());
        // Same scene, so this is the same window shown again: the page has to be set back, as it
        // was left on index 1.
        open(type);
        EXPECT_EQ(pages()->getCurrentPageIndex(), 0u);
        EXPECT_EQ(selectedMarkers(), "1");
    }
}

TEST_F(GameRuleWindowTest, ThreePagesTurnThroughAllThreeMarkers) {
    open(e_game_type_baccarat);
    swipeLeft();
    swipeLeft();
    EXPECT_EQ(pages()->getCurrentPageIndex(), 2u);
    EXPECT_EQ(selectedMarkers(), "3");
    // Index 2 is the last page, so another swipe must spring back and leave the third marker
    // selected.
    swipeLeft();
    EXPECT_EQ(selectedMarkers(), "3") << "there is no fourth page";
}

TEST_F(GameRuleWindowTest, ATouchOnTheFrameClosesButOneOnThePagesDoesNot) {
    open(e_game_type_slots);
    // The two taps differ only in height: 480 is on the pages, where swipes start, and 100 is on
    // the frame below them.
    host.tap({320, 480});
    host.advance(0.3);
    EXPECT_TRUE(window()->isVisible()) << "a tap on the page view";
    host.tap({320, 100});
    host.advance(0.3);
    EXPECT_FALSE(window()->isVisible()) << "a tap on the frame below the pages";
}

TEST_F(GameRuleWindowTest, TheWindowKeepsTheGameItWasFirstOpenedForInAScene) {
    open(e_game_type_texasholdem);
    close();
    open(e_game_type_slots);
    // The second call asked for slots, yet the Texas Hold'em title stays. The single child shows
    // that no second window was added to the scene.
    EXPECT_EQ(textOf("Rules/Title"), Strings::instance().val("rules_th_title"));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

} // namespace
} // namespace room_windows_test
