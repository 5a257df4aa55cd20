/*
 * Runs actions on nodes under a HeadlessHost, which moves the engine on in frames of 1/60 s, and
 * compares the node's state or a callback's count with worked values. The fixture puts one node
 * into a running scene; a test starts actions with runAction, steps time with host.frame() or
 * host.advance(), then looks at the result. The ease curves are sampled directly instead, without
 * a host.
 */
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CardinalSplineTo.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ActionsTest : public ::testing::Test {
protected:
    HeadlessHost host;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> node = Node::create();

    void SetUp() override {
        scene->addChild(node);
        host.run(scene);
    }
    // getTotalFrames counts finished frames, so the one in progress is one more. Between frames
    // the same sum names the next one: after 10 frames it gives 11, and a run of 30 frames from
    // there ends in 40.
    uint64_t frameRunning() const { return Director::getInstance().getTotalFrames() + 1; }
};

TEST_F(ActionsTest, DelayThenCallFiresInTheFrameThatReachesIt) {
    const uint64_t start = frameRunning();
    uint64_t calledIn = 0;
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { calledIn = frameRunning(); })}));
    host.advance(1);
    // Run between frames: the half second is counted from the next frame on, 30 frames.
    EXPECT_EQ(calledIn, start + 29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceHandsTheRestOfAFrameToTheNextAction) {
    // 0.01 s of move, then a move of 1 s: after one 1/60 s frame the second has run 1/60 - 0.01 s.
    node->runAction(Sequence::create({MoveBy::create(0.01f, {10, 0}), MoveBy::create(1.0f, {0, 60})}));
    host.frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    // 60 units a second for the remaining 0.00667 s make 0.4. Without the carry-over y would still
    // be 0 here.
    EXPECT_NEAR(node->getPositionY(), 60 * (1.0 / 60 - 0.01), 1e-3);
}

TEST_F(ActionsTest, SpawnRunsTogetherAndLastsAsTheLongest) {
    auto spawn = Spawn::create({MoveTo::create(1, {100, 0}), FadeOut::create(0.5f)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    // Half a second is half of the move, so x is 50, but the whole of the shorter fade.
    host.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 50, 0.5);
    EXPECT_EQ(node->getOpacity(), 0);
    host.advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsTheActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    host.advance(2);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingUntilStopped) {
    int calls = 0;
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })})));
    // 2.05 / 0.25 = 8.2, so eight calls; the extra 0.05 s keeps the eighth, due at 2.0 s, clear of
    // rounding.
    host.advance(2.05);
    EXPECT_EQ(calls, 8);
    node->stopAllActions();
    host.advance(1);
    EXPECT_EQ(calls, 8);
}

// wrap puts an ease around the given action; the three numbers are the curve's expected values at
// a quarter, half and three quarters of the time.
struct EaseCase {
    const char* name;
    std::function<RefPtr<ActionInterval>(RefPtr<ActionInterval>)> wrap;
    float at25, at50, at75;
};

TEST(EaseCurves, SamplePoints) {
    // With rate 2, EaseIn squares the time, so 0.25 gives 0.0625, and EaseOut takes its square
    // root, so 0.25 gives 0.5. EaseInOut joins two half-size squares: 0.5 * (2 * 0.25) * (2 *
    // 0.25) = 0.125. The back curve passes 1 and returns to it, hence 1.0877 at half time.
    const EaseCase cases[] = {
        {"in2", [](auto a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f, 0.5625f},
        {"out2", [](auto a) { return EaseOut::create(a, 2); }, 0.5f, 0.70711f, 0.86603f},
        {"inOut2", [](auto a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f, 0.875f},
        {"backOut", [](auto a) { return EaseBackOut::create(a); }, 0.81741f, 1.08770f, 1.06414f},
    };
    for (const auto& c : cases) {
        auto ease = c.wrap(DelayTime::create(1));
        auto* curve = dynamic_cast<ActionEase*>(ease.get());
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(curve->ease(0), 0, 1e-5) << c.name;
        EXPECT_NEAR(curve->ease(0.25f), c.at25, 1e-4) << c.name;
        EXPECT_NEAR(curve->ease(0.5f), c.at50, 1e-4) << c.name;
        EXPECT_NEAR(curve->ease(0.75f), c.at75, 1e-4) << c.name;
        EXPECT_NEAR(curve->ease(1), 1, 1e-5) << c.name;
    }
}

TEST_F(ActionsTest, IntervalActionsReachTheirEndValues) {
    node->setPosition(10, 10);
    node->setRotation(350);
    // From 350 to 10 the short way is +20 degrees, so the rotation passes 360 at half time and
    // ends at 370 instead of being wrapped to 10. The move ends at (10 + 5, 10 - 5).
    node->runAction(Spawn::create({MoveBy::create(1, {5, -5}), RotateTo::create(1, 10), ScaleTo::create(1, 2, 3),
                                   EaseIn::create(FadeOut::create(1), 3)}));
    host.advance(0.5);
    EXPECT_NEAR(node->getRotation(), 360, 0.5) << "RotateTo takes the short way";
    host.advance(0.6);
    EXPECT_EQ(node->getPosition(), Vec2(15, 5));
    EXPECT_FLOAT_EQ(node->getRotation(), 370);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        host.frame();
        seen.push_back(node->isVisible());
    }
    // Two blinks in 1 s make 30 frames each, hidden first and then shown. Indexes 5 and 35 fall
    // early in a blink, index 20 in the later part of the first.
    EXPECT_FALSE(seen[5]);
    EXPECT_TRUE(seen[20]);
    EXPECT_FALSE(seen[35]);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, ShowHideAndTargetedActionsOnAnotherNode) {
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    // Hide takes effect in the first frame, but Show has to wait for the 0.5 s move, although that
    // one moves other.
    node->runAction(Sequence::create(
        {Hide::create(), TargetedAction::create(other, MoveTo::create(0.5f, {7, 7})), Show::create()}));
    host.frame();
    EXPECT_FALSE(node->isVisible());
    host.advance(0.6);
    EXPECT_EQ(other->getPosition(), Vec2(7, 7));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, OrbitCameraTurnsAboutTheVerticalAxis) {
    node->setContentSize({100, 50});
    node->runAction(OrbitCamera::create(0.2f, 1, 0, 0, -90, 0, 0));
    // Six of twelve frames make -45 degrees; the tolerance of 5 is below one frame's turn of 7.5.
    host.advance(0.1);
    EXPECT_NEAR(node->getRotation3D().y, -45, 5);
    host.advance(0.2);
    EXPECT_FLOAT_EQ(node->getRotation3D().y, -90);
    EXPECT_NEAR(node->getBoundingBox().size.width, 0, 1e-3) << "edge-on: no width";
}

TEST_F(ActionsTest, CardinalSplinePassesThroughItsPoints) {
    const std::vector<Vec2> points{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (size_t i = 0; i < points.size(); ++i) {
        // Four points bound three equal parts of the time, so point i is due at i / 3: (100, 100)
        // at 2/3.
        const Vec2 p = CardinalSplineTo::pointAt(points, 0, static_cast<float>(i) / 3);
        EXPECT_NEAR(p.x, points[i].x, 1e-3);
        EXPECT_NEAR(p.y, points[i].y, 1e-3);
    }
    node->runAction(CardinalSplineTo::create(1, points, 0));
    host.advance(1.1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 100));
}

TEST_F(ActionsTest, StopAllActionsInsideACallbackIsSafe) {
    int after = 0;
    // The first callback clears the node's actions while its own sequence is being run, so the
    // second must not be called. The move started beside it stops short of 100 as well.
    node->runAction(
        Sequence::create({CallFunc::create([&] { node->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    node->runAction(MoveBy::create(1, {100, 0}));
    host.advance(1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_LT(node->getPositionX(), 100);
}

TEST_F(ActionsTest, RemovingANodeWithCleanupStopsItsActionsAndTimers) {
    int calls = 0;
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    node->schedule([&](float) { ++calls; }, 0.1f, "t");
    // 0.15 s is past the first 0.1 s mark of both. They share one counter, so either the action or
    // the timer living on would raise it above before.
    host.advance(0.15);
    const int before = calls;
    node->removeFromParent();
    host.advance(1);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(ActionsTest, RemoveSelfInsideASequenceReleasesTheNodeSafely) {
    bool ranAfter = false;
    {
        // The local reference ends with this block, so RemoveSelf drops the scene's reference
        // while the node's own sequence is running. The one child left at the end is the fixture's
        // node.
        RefPtr<Node> doomed = Node::create();
        scene->addChild(doomed);
        doomed->runAction(Sequence::create(
            {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ranAfter = true; })}));
    }
    host.advance(0.5);
    EXPECT_FALSE(ranAfter) << "removal with clean-up stops the rest of the sequence";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionsTest, ClonesRunIndependently) {
    auto move = MoveBy::create(0.5f, {10, 0});
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    other->runAction(RefPtr<Action>(move->clone()));
    host.advance(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
}

} // namespace
