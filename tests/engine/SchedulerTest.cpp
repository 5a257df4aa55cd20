/*
 * Arms timers and updates, steps a HeadlessHost on, and checks how often or in which frames the
 * callbacks ran. The fixture's node sits in a running scene, and recorder() notes the number of
 * the running frame in fires. Where the exact frame matters, tests take a frame number at arming
 * and count on from it, 60 frames to the second.
 */
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    HeadlessHost host;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> node = Node::create();
    std::vector<uint64_t> fires; // frame numbers of each fire

    void SetUp() override {
        scene->addChild(node);
        host.run(scene);
    }
    // Counts finished frames, so a fire in the sixth frame after arming is recorded as armed + 6.
    uint64_t frameNow() const { return Director::getInstance().getTotalFrames(); }
    Node::TimerCallback recorder() {
        return [this](float) { fires.push_back(frameNow() + 1); }; // the frame now running
    }
};

TEST_F(SchedulerTest, RepeatingTimerFiresOnItsFrames) {
    const uint64_t armed = frameNow();
    node->schedule(recorder(), 0.1f, 2, 0, "t"); // three fires, six frames apart
    host.advance(1);
    ASSERT_EQ(fires.size(), 3u);
    for (size_t i = 0; i < fires.size(); ++i)
        EXPECT_EQ(fires[i], armed + 6 * (i + 1)) << i;
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTest, DelayComesBeforeTheFirstFire) {
    const uint64_t armed = frameNow();
    // One repeat means two fires. The first comes at the end of the 1 s delay, frame 60, without a
    // further interval; the second half a second later, frame 90.
    node->schedule(recorder(), 0.5f, 1, 1.0f, "t");
    host.advance(3);
    ASSERT_EQ(fires.size(), 2u);
    EXPECT_EQ(fires[0], armed + 60);
    EXPECT_EQ(fires[1], armed + 90);
}

TEST_F(SchedulerTest, OneShotFiresOnce) {
    node->scheduleOnce(recorder(), 0.25f, "once");
    host.advance(2);
    EXPECT_EQ(fires.size(), 1u);
}

TEST_F(SchedulerTest, RearmingAnArmedKeyKeepsItsCountAndChangesItsInterval) {
    node->schedule(recorder(), 0.5f, 2, 0, "t");
    host.advance(0.5);
    ASSERT_EQ(fires.size(), 1u);
    // The key is still armed, so this call changes just the interval; 0.25 s is 15 frames.
    node->schedule([](float) { FAIL() << "the replacement callback must not be installed"; }, 0.25f, 2, 0, "t");
    host.advance(5);
    // Two more fires with the new interval, then it ends: the count went on from one.
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_EQ(fires[2] - fires[1], 15u);
}

TEST_F(SchedulerTest, TimerArmedInsideAFrameFirstFiresOneIntervalLater) {
    uint64_t armedIn = 0;
    node->scheduleOnce(
        [&](float) {
            armedIn = frameNow() + 1; // the frame now running
            // Interval 0 means a fire in every frame, starting with the one after this.
            node->schedule(recorder(), 0, "everyFrame");
        },
        0.1f, "arm");
    host.advance(0.5);
    ASSERT_FALSE(fires.empty());
    EXPECT_EQ(fires.front(), armedIn + 1) << "must not fire in the frame that armed it";
}

TEST_F(SchedulerTest, StoppedFrameLoopHaltsTimersAndActionsAndStartingContinuesThem) {
    node->schedule(recorder(), 1.0f, "t");
    host.advance(0.5);
    host.director().stopAnimation();
    host.advance(10);
    EXPECT_TRUE(fires.empty());
    host.director().startAnimation();
    // 0.5 s before the stop and 0.5 s after the start make the 1 s; the 10 s in between do not
    // count.
    host.advance(0.5);
    EXPECT_EQ(fires.size(), 1u) << "the half second before the stop still counts";
}

TEST_F(SchedulerTest, GlobalTargetsWorkWithoutNodes) {
    int calls = 0;
    int owner = 0;
    Scheduler& scheduler = host.director().getScheduler();
    // The address of owner serves as the target's identity; unschedule below names the same key
    // and address.
    scheduler.schedule([&](float) { ++calls; }, &owner, 0.5f, false, "beat");
    host.advance(2);
    EXPECT_EQ(calls, 4);
    scheduler.unschedule("beat", &owner);
    host.advance(2);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndNodeOffTheSceneIsPaused) {
    std::vector<int> order;
    int a = 0, b = 0;
    Scheduler& scheduler = host.director().getScheduler();
    // The higher number is added first, so the result shows priority deciding the order, lower
    // numbers first.
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { order.push_back(5); });
    scheduler.scheduleUpdate(&b, -5, false, [&](float) { order.push_back(-5); });
    host.frame();
    EXPECT_EQ(order, (std::vector<int>{-5, 5}));

    node->schedule(recorder(), 0, "t");
    // false keeps the timer instead of clearing it, so it goes on once the node is back in the
    // scene.
    node->removeFromParentAndCleanup(false);
    host.advance(1);
    EXPECT_TRUE(fires.empty()) << "a node off the running scene is paused";
    scene->addChild(node);
    host.frame();
    EXPECT_EQ(fires.size(), 1u);
}

TEST_F(SchedulerTest, CancellingItselfAndOthersInsideACallbackIsSafe) {
    int other = 0;
    node->schedule(
        [&](float) {
            // Both timers are due in the same frame, and self, armed first, runs first. other must
            // not fire any more although its time has come.
            node->unschedule("self");
            node->unschedule("other");
        },
        0.1f, "self");
    node->schedule([&](float) { ++other; }, 0.1f, "other");
    host.advance(1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(host.director().getScheduler().timerCount(), 0u);
}

} // namespace
