/*
 * Plays frame animations on a sprite and checks which picture is up at a given time. The fixture
 * cuts the frames from the texture the sprite already shows, and shownFrame() turns the sprite's
 * current picture back into an index, so time driven through the host can be compared with plain
 * numbers.
 */
#include "TestSupport.h"

#include "engine/2d/Animate.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Sequence.h"

using namespace engine;
using namespace engine_2d_test;

namespace {

// Four frames cut side by side from one 40 x 20 picture.
class AnimateTest : public Fixture2d {
protected:
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> sprite = Sprite::create("button.png");
    std::vector<RefPtr<SpriteFrame>> frames;

    void SetUp() override {
        Texture2D* texture = TextureCache::getInstance().getTextureForKey("button.png");
        for (int i = 0; i < 4; ++i) {
            frames.push_back(SpriteFrame::createWithTexture(texture, {static_cast<float>(i) * 10, 0, 10, 20}));
        }
        scene->addChild(sprite);
        host.run(scene);
    }

    // Gives -1 while the sprite shows its whole 40 x 20 picture, since that matches none of the 10
    // x 20 cuts. The tests use -1 to recognise the original picture.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i].get()))
                return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(AnimateTest, FramesChangeAtTheirStartTimesOverEveryLoop) {
    // 0.045 s a picture is 2.7 frames of 1/60 s, so no change falls on a frame boundary.
    auto animate = Animate::create(Animation::createWithSpriteFrames(frames, 0.045f, 2));
    // 4 frames x 0.045 s x 2 loops.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.36f);
    sprite->runAction(animate);
    EXPECT_EQ(shownFrame(), -1) << "nothing changes before the first step";
    std::vector<int> seen;
    for (int f = 0; f < 24; ++f) {
        host.frame();
        seen.push_back(shownFrame());
    }
    // Entry n is taken at n/60 s. Changes are due after 2.7, 5.4, 8.1 and 10.8 frames, so entries
    // 3, 6, 9 and 11 are the first with a new picture. The action ends after 21.6 frames and, with
    // no restoring asked for, picture 3 stays.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 20}));
}

TEST_F(AnimateTest, RestoringPutsTheOriginalPictureBack) {
    auto animation = Animation::createWithSpriteFrames(frames, 0.05f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    host.advance(0.1);
    // 0.1 s is exactly where the third picture is due, so the check accepts any frame instead of
    // naming one.
    EXPECT_GE(shownFrame(), 0);
    host.advance(0.2);
    EXPECT_EQ(shownFrame(), -1);
    EXPECT_EQ(sprite->getTextureRect(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 20}));
}

TEST_F(AnimateTest, StoppingEarlyAlsoRestoresAndClonesPlayAgain) {
    auto animation = Animation::createWithSpriteFrames(frames, 0.05f);
    animation->setRestoreOriginalFrame(true);
    auto animate = Animate::create(animation);
    sprite->runAction(animate);
    host.advance(0.1);
    // Stops halfway through the 0.2 s, so the restoring cannot come from the action running out.
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getTextureRect(), (Rect{0, 0, 40, 20}));

    auto again = RefPtr<Animate>(animate->clone());
    // The clone shares the animation object but keeps its own progress, so it plays from the
    // start, here inside a sequence.
    EXPECT_EQ(again->getAnimation(), animation.get());
    sprite->runAction(Sequence::create({again}));
    host.advance(0.1);
    EXPECT_GE(shownFrame(), 0);
}

TEST_F(AnimateTest, NullFramesAreLeftOutAndANonSpriteTargetOnlyTakesTime) {
    auto animation = Animation::createWithSpriteFrames({frames[0], nullptr, frames[1]}, 0.1f);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    auto plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(animation));
    // Two frames remain after the null is dropped, so the action lasts 0.2 s and is over by 0.3 s.
    host.advance(0.3);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

} // namespace
