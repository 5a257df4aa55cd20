/*
 * Covers the node helpers of Utility: fades, the popup frame and a button made from one picture.
 * Fades need time to pass, so those tests move the host's manual clock and look at a node in
 * mid-fade and after the end. The popup and button tests put widgets on the 640 by 960 screen, tap
 * fixed points and compare the touch phases that each log received.
 */
#include "UiKitTestSupport.h"

#include "core/Utility.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <functional>

namespace ui_kit_test {
namespace {

using engine::ui::Widget;

class UtilityNodeTest : public UiKitTest {
protected:
    // The scene holds the node once it is added, so the plain pointer stays usable for the rest of
    // the test.
    engine::Node* addNode(bool visible) {
        auto node = engine::Node::create();
        node->setVisible(visible);
        scene->addChild(node);
        return node;
    }
};

TEST_F(UtilityNodeTest, FadesRunOnTheClockAndEndShownOrHidden) {
    const struct {
        const char* what;
        bool visibleBefore;
        // For fadeNodeExclusively() the first argument is the node to treat and the second the one
        // to be shown. Passing node twice therefore fades it in, while passing other second fades
        // node out, or leaves it alone if it is already invisible.
        std::function<void(engine::Node* node, engine::Node* other)> fade;
        bool visibleAfter;
        int opacityAfter;
    } cases[] = {
        {"fade in", false, [](auto* node, auto*) { Utility::fadeInNode(node, 0.2f); }, true, 255},
        {"fade out", true, [](auto* node, auto*) { Utility::fadeOutNode(node, 0.2f); }, false, 0},
        {"the target", false, [](auto* node, auto*) { Utility::fadeNodeExclusively(node, node, 0.2f); }, true, 255},
        {"a visible other", true, [](auto* node, auto* other) { Utility::fadeNodeExclusively(node, other, 0.2f); },
         false, 0},
        {"an invisible other", false, [](auto* node, auto* other) { Utility::fadeNodeExclusively(node, other, 0.2f); },
         false, 128},
    };
    engine::Node* other = addNode(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* node = addNode(c.visibleBefore);
        // Lies strictly between the two ends, so the mid-fade check below also holds for the
        // invisible node, whose opacity must stay untouched.
        node->setOpacity(128);
        c.fade(node, other);
        host.advance(0.1);
        EXPECT_GT(node->getOpacity(), 0);
        EXPECT_LT(node->getOpacity(), 255);
        // Brings the total to 0.25 s, past the end of the 0.2 s fade.
        host.advance(0.15);
        EXPECT_EQ(node->isVisible(), c.visibleAfter);
        EXPECT_EQ(node->getOpacity(), c.opacityAfter);
        // A finished fade must leave no action behind that could still change the node.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(UtilityNodeTest, AFadeCutsShortTheOneBefore) {
    engine::Node* node = addNode(false);
    Utility::fadeInNode(node, 0.2f);
    host.advance(0.1);
    // Starts halfway through the fade-in. If the earlier fade kept running, both would write the
    // opacity, and its end could show the node again.
    Utility::fadeOutNode(node, 0.2f);
    host.advance(0.25);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(UtilityNodeTest, ThePopupFrameDimsTheScreenAndTakesEveryTouchOutsideTheContent) {
    // Fills the whole screen and accepts touches, so a touch that slips through the popup frame
    // appears in underLog.
    auto under = engine::ui::Layout::create();
    under->setContentSize({640, 960});
    under->setTouchEnabled(true);
    PhaseLog underLog;
    under->addTouchEventListener(underLog.callback());
    scene->addChild(under);

    auto window = engine::Node::create();
    scene->addChild(window, 1);
    auto content = engine::ui::Layout::create();
    content->setContentSize({400, 200});
    PhaseLog backdropLog;
    Utility::popupWindow(window, content, backdropLog.callback());

    ASSERT_EQ(window->getChildrenCount(), 2u);
    // The backdrop comes first because its order, -2, is below the content's -1. Both are
    // negative, so children that a window adds at order 0 appear above them.
    auto* backdrop = dynamic_cast<engine::ui::Layout*>(window->getChildren()[0].get());
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getLocalZOrder(), -2);
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(640, 960));
    EXPECT_EQ(backdrop->getBackGroundColor(), engine::Color3B::black());
    // 153 of 255 is an opacity of 60 percent.
    EXPECT_EQ(backdrop->getBackGroundColorOpacity(), 153);

    EXPECT_EQ(content->getLocalZOrder(), -1);
    // 0.9 * 640 / 400 gives 1.44, so the 400 by 200 content becomes 576 by 288, centred on the
    // screen.
    EXPECT_FLOAT_EQ(content->getScale(), 0.9f * 640 / 400);
    const engine::Rect box = content->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 320);
    EXPECT_FLOAT_EQ(box.getMidY(), 480);

    // The content spans 336 to 624 in height, so this point lies on the backdrop.
    host.tap({320, 100});
    EXPECT_EQ(backdropLog.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(underLog.phases.empty());
}

TEST_F(UtilityNodeTest, AFrameWithoutItsLayoutAddsNothing) {
    auto window = engine::Node::create();
    EXPECT_EQ(Utility::popupWindowFromJsonFile(window, "Missing.json", nullptr), nullptr);
    // The layout has to load before the backdrop is added, or a dimmed screen without content
    // would be left behind.
    EXPECT_EQ(window->getChildrenCount(), 0u);
}

TEST_F(UtilityNodeTest, AOnePictureButtonKeepsThePictureSize) {
    PhaseLog log;
    auto button = Utility::createButton("btn_normal.png", log.callback());
    button->setPosition(320, 480);
    scene->addChild(button);
    EXPECT_TRUE(button->isScale9Enabled());
    // A nine-slice button can be stretched to other sizes, yet it has to start at the size of its
    // picture.
    EXPECT_EQ(button->getContentSize(), engine::Size(120, 60));
    host.tap({320, 480});
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
} // namespace ui_kit_test
