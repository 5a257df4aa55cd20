/*
 * Checks in what order listeners are offered a touch and who hears its later phases. The host
 * injects touches, the dispatcher passes them to the callbacks built by listen(), and these append
 * to one shared log. Tests compare the log as a whole, so an extra, missing or misplaced call
 * fails.
 */
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A listener that claims touches inside its node's box and logs every phase.
class TouchTest : public ::testing::Test {
protected:
    HeadlessHost host;
    RefPtr<Scene> scene = Scene::create();
    std::vector<std::string> log;

    RefPtr<Node> box(const std::string& name, Rect rect, int z = 0) {
        RefPtr<Node> node = Node::create();
        node->setName(name);
        node->setPosition(rect.origin);
        node->setContentSize(rect.size);
        scene->addChild(node, z);
        return node;
    }

    // Without a node the listener claims whatever touch it is offered. The callbacks hold the node
    // as a plain pointer, so a listener does not keep its node alive.
    RefPtr<EventListenerTouchOneByOne> listen(const std::string& who, bool swallow, Node* node = nullptr) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, who, node](Touch* t) {
            const bool mine = !node || node->getWorldBoundingBox().containsPoint(t->getLocation());
            // Logged before answering, so ".pass" marks a listener that was asked and declined,
            // unlike one that was never asked.
            log.push_back(who + (mine ? ".began" : ".pass"));
            return mine;
        };
        l->onTouchMoved = [this, who](Touch*) { log.push_back(who + ".moved"); };
        l->onTouchEnded = [this, who](Touch*) { log.push_back(who + ".ended"); };
        l->onTouchCancelled = [this, who](Touch*) { log.push_back(who + ".cancelled"); };
        return l;
    }

    EventDispatcher& dispatcher() { return host.director().getEventDispatcher(); }
};

TEST_F(TouchTest, FixedPrioritiesAroundSceneGraphListenersFrontToBack) {
    RefPtr<Node> back = box("back", {0, 0, 100, 100}, 0);
    RefPtr<Node> front = box("front", {0, 0, 100, 100}, 1);
    host.run(scene);
    // Registered back first, so registration order cannot give the expected result: z 1 goes
    // before z 0. Priority -5 runs before the scene graph, 5 after it.
    dispatcher().addEventListenerWithSceneGraphPriority(listen("back", false, back), back);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("front", false, front), front);
    dispatcher().addEventListenerWithFixedPriority(listen("late", false), 5);
    dispatcher().addEventListenerWithFixedPriority(listen("early", false), -5);

    host.touchBegan({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"early.began", "front.began", "back.began", "late.began"}));
}

TEST_F(TouchTest, SwallowingStopsLaterListenersAndOnlyOwnersGetLaterPhases) {
    RefPtr<Node> button = box("button", {0, 0, 100, 100}, 1);
    RefPtr<Node> under = box("under", {0, 0, 300, 300}, 0);
    host.run(scene);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("button", true, button), button);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("under", true, under), under);

    // (50, 50) lies in both boxes; the button swallows it, so under logs not even a pass.
    host.touchBegan({50, 50});
    host.touchMoved({60, 60});
    host.touchEnded({60, 60});
    EXPECT_EQ(log, (std::vector<std::string>{"button.began", "button.moved", "button.ended"}));

    log.clear();
    // (200, 200) misses the button. A declined touch is not swallowed, so it reaches under, which
    // alone gets the cancel.
    host.touchBegan({200, 200});
    host.touchCancelled({200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"button.pass", "under.began", "under.cancelled"}));
}

TEST_F(TouchTest, GlobalSwitchDropsTouchesUntilTurnedBackOn) {
    host.run(scene);
    dispatcher().addEventListenerWithFixedPriority(listen("l", true), -1);
    dispatcher().setEnabled(false);
    host.tap({10, 10});
    EXPECT_TRUE(log.empty());
    // Touches made while disabled are lost, not queued: one began and one ended follow from two
    // taps.
    dispatcher().setEnabled(true);
    host.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"l.began", "l.ended"}));
}

TEST_F(TouchTest, ListenersOfNodesOffTheSceneOrRemovedDuringDispatchAreSkipped) {
    RefPtr<Node> a = box("a", {0, 0, 100, 100}, 1);
    RefPtr<Node> loose = Node::create();
    loose->setContentSize({100, 100});
    host.run(scene);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("loose", false, loose), loose);
    auto later = listen("later", false);
    auto first = listen("first", false);
    // Replaces the callback from listen() so that the listener list changes in the middle of a
    // dispatch.
    first->onTouchBegan = [&](Touch*) {
        log.push_back("first.began");
        dispatcher().removeEventListener(later);
        dispatcher().addEventListenerWithFixedPriority(listen("added", false), 3);
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    dispatcher().addEventListenerWithFixedPriority(later, 2);

    host.touchBegan({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"first.began"}));
    log.clear();
    // The listener added during the first touch now takes part. The callback adds another, which
    // again has to wait, so "added.began" appears once.
    host.touchBegan({50, 50}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first.began", "added.began"}));
}

TEST_F(TouchTest, DestroyedNodesTakeTheirListenersAlong) {
    host.run(scene);
    {
        RefPtr<Node> temp = box("temp", {0, 0, 100, 100});
        dispatcher().addEventListenerWithSceneGraphPriority(listen("temp", false, temp), temp);
        // Drops the scene's reference; the closing brace drops the last one, and the listener goes
        // with the node.
        temp->removeFromParent();
    }
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
    host.tap({50, 50});
    EXPECT_TRUE(log.empty());
}

} // namespace
