/*
 * Drives a menu with simulated touches and counts how often its item fires. The item is selected
 * on touch-down, follows the finger while it moves, and calls back on release if the finger is
 * still over it. The fixture puts the running menu at a known place, so tests can aim inside or
 * outside the item.
 */
#include "TestSupport.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Menu.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

// One 40 x 20 item centred at (100, 100).
class MenuTest : public Fixture2d {
protected:
    RefPtr<Scene> scene = Scene::create();
    // Raised by the item's callback, which refers to this fixture.
    int fired = 0;
    RefPtr<MenuItemImage> item = MenuItemImage::create("button.png", "blue_6x3.png", [this](Ref*) { ++fired; });
    RefPtr<Menu> menu = Menu::create({item});

    void SetUp() override {
        // The 40 x 20 item now covers x 80 to 120 and y 90 to 110.
        menu->setPosition(100, 100);
        scene->addChild(menu);
        host.run(scene);
    }
};

TEST_F(MenuTest, StartsAtTheCentreOfTheVisibleArea) {
    auto fresh = Menu::create();
    const Size visible = Director::getInstance().getVisibleSize();
    EXPECT_EQ(fresh->getPosition(), (Vec2{visible.width / 2, visible.height / 2}));
}

TEST_F(MenuTest, ReleasingInsideFiresAndShowsThePressedPictureMeanwhile) {
    host.touchBegan({110, 105});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_EQ(fired, 0) << "never on touch-down";
    host.touchEnded({110, 105});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ReleasingOutsideDoesNotFireButComingBackDoes) {
    host.touchBegan({100, 100});
    host.touchMoved({200, 100});
    // Sliding off deselects at once, before the release.
    EXPECT_FALSE(item->isSelected());
    host.touchEnded({200, 100});
    EXPECT_EQ(fired, 0);

    host.touchBegan({100, 100});
    host.touchMoved({200, 100});
    // (90, 95) is inside again but not where the touch began, so the whole item counts, not the
    // starting point.
    host.touchMoved({90, 95});
    EXPECT_TRUE(item->isSelected());
    host.touchEnded({90, 95});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, DisabledItemsMenusAndClippedPartsTakeNoTouch) {
    item->setEnabled(false);
    host.tap({100, 100});
    // Now the item is enabled and the menu is not, so each switch is shown to block touches by
    // itself.
    menu->setEnabled(false);
    item->setEnabled(true);
    host.tap({100, 100});
    EXPECT_EQ(fired, 0);
    menu->setEnabled(true);

    // Clipped down to its left half, the item ignores touches on its right half.
    auto window = DrawNode::create();
    window->drawSolidRect({0, 0}, {100, 960}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(window);
    RefPtr<Menu> keep = menu;
    // No cleanup, because the menu is only moving to another parent and goes on being used.
    menu->removeFromParentAndCleanup(false);
    clip->addChild(menu);
    scene->addChild(clip);
    // (110, 100) is inside the item but right of the window's edge at x 100.
    host.tap({110, 100});
    EXPECT_EQ(fired, 0);
    host.tap({90, 100});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, TheDisabledPictureShowsWhileDisabled) {
    auto withDisabled = MenuItemImage::create("button.png", "button.png", "blue_6x3.png");
    withDisabled->setEnabled(false);
    EXPECT_TRUE(withDisabled->getDisabledImage()->isVisible());
    EXPECT_FALSE(withDisabled->getNormalImage()->isVisible());
    // The size stays that of the normal picture, although the disabled one is showing.
    EXPECT_EQ(withDisabled->getContentSize(), (Size{40, 20}));
}

} // namespace
