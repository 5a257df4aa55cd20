/*
 * Plays an animation loaded from a layout and checks the star's position, opacity, picture and
 * visibility at chosen moments. Time moves through frames(), which steps the host's clock, so the
 * results are exact. The animation advances while its root is in the running scene, and a counter
 * records how often the end callback fires.
 */
#include "TestSupport.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

using namespace engine;
using namespace engine::ui;
using engine_ui_test::UiTest;

namespace {

// animation.json: over 30 frames of 1/30 s the star moves from x 0 to 100; its opacity holds
// 255 and drops to 0 at frame 15 (0.5 s), when its picture changes too; it hides at 0.75 s.
class LayoutAnimationTest : public UiTest {
protected:
    LayoutAnimationTest() {
        root = LayoutReader::load("animation.json");
        star = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "Star"));
        animation = root ? root->getLayoutAnimation("Animation0") : nullptr;
        if (animation)
            animation->setEndCallback([this] { ++ends; });
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            host.frame();
    }

    // Keeps the tree alive; star and animation are bare pointers that rely on it.
    RefPtr<Widget> root;
    ImageView* star = nullptr;
    LayoutAnimation* animation = nullptr;
    int ends = 0;
};

TEST_F(LayoutAnimationTest, SingleRunFollowsTheManualClockAndEndsOnItsLastFrame) {
    ASSERT_TRUE(animation);
    show(root);
    EXPECT_NEAR(animation->getDuration(), 1.0f, 1e-4);
    // Moved off its track first, so that reading (0, 0) shows play applies the first frame at
    // once.
    star->setPosition(-50, -50);
    root->playLayoutAnimation("Animation0", false);
    EXPECT_EQ(star->getPosition(), Vec2(0, 0));

    // A host frame is 1/60 s: after 29 of them x is 29 / 60 * 100 = 48.33, and the 30th reaches
    // 0.5 s. Opacity is still 255 one frame before, so it jumps and does not fade.
    frames(29);
    EXPECT_NEAR(star->getPositionX(), 48.33f, 0.01f);
    EXPECT_EQ(star->getOpacity(), 255);
    EXPECT_EQ(star->getPictureName(), "pictures/box.png");
    frames(1);
    EXPECT_NEAR(star->getPositionX(), 50, 0.01f);
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_EQ(star->getPictureName(), "pictures/ball.png");
    EXPECT_TRUE(star->isVisible());
    frames(15);
    EXPECT_FALSE(star->isVisible());

    // This makes 29 + 1 + 15 + 14 = 59 frames, one short of the full second.
    frames(14);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(animation->isPlaying());
    frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(star->getPositionX(), 100);
    frames(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(LayoutAnimationTest, LoopStartsOverUntilStopped) {
    ASSERT_TRUE(animation);
    show(root);
    animation->play(true);
    // 90 frames are 1.5 s, half way through the second pass. Starting over does not count as an
    // end.
    frames(90);
    EXPECT_NEAR(star->getPositionX(), 50, 0.01f);
    EXPECT_EQ(ends, 0);

    animation->stop();
    frames(10);
    EXPECT_NEAR(star->getPositionX(), 50, 0.01f);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(LayoutAnimationTest, TimeStandsStillOffTheSceneAndReleasingForgetsTheAnimations) {
    ASSERT_TRUE(animation);
    // Holds a reference of its own, so the animation can still be called after the root has
    // released it.
    const RefPtr<LayoutAnimation> kept(animation);
    animation->play(false);
    frames(30);
    EXPECT_FLOAT_EQ(star->getPositionX(), 0);

    show(root);
    frames(30);
    EXPECT_NEAR(star->getPositionX(), 50, 0.01f);

    root->releaseLayoutAnimations();
    EXPECT_EQ(root->getLayoutAnimation("Animation0"), nullptr);
    EXPECT_FALSE(kept->isPlaying());
    // Playing again after the release must not move the star.
    kept->play(true);
    frames(5);
    EXPECT_NEAR(star->getPositionX(), 50, 0.01f);
}

} // namespace
