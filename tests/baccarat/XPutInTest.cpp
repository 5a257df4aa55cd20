/*
 * Drives the drag handler directly with touch points and compares the complete, ordered log of its
 * callbacks. A drag begins only on the target. Each move is reported with the finger's own
 * position and then tested against the containers with the offset added. Releasing gives a drop if
 * a container is hit, and the end callback in either case.
 */
#include "games/baccarat/XPutIn.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 40 x 40 target centred at (100, 100) and two containers side by side, everything recorded.
class XPutInTest : public ::testing::Test {
protected:
    XPutInTest() {
        scene = engine::Scene::create();
        auto sprite = engine::Sprite::create();
        sprite->setContentSize({40, 40});
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        // The scene holds the sprite after the constructor returns, so the plain pointer stays
        // valid as long as the scene member does.
        target = sprite.get();
        host.run(scene);
        putIn.initTarget(target);
        putIn.setOffset({0, 42});
        putIn.setTouchBegan([this](engine::Node*) { log.push_back("began"); });
        putIn.setTouchMove([this](engine::Node*, const engine::Vec2& at) { log.push_back("move " + where(at)); });
        putIn.setTouchEnd([this](engine::Node*) { log.push_back("end"); });
        // The containers cover x 200 to 350 and x 400 to 550, both with y from 200 to 350.
        for (int id : {1, 2}) {
            putIn.addContainCallbackBegan(
                id, engine::Rect(200.0f * id, 200, 150, 150),
                [this](int area) { log.push_back("in " + std::to_string(area)); },
                [this](int area, const engine::Vec2& at) {
                    log.push_back("drop " + std::to_string(area) + " " + where(at));
                },
                [this](int area) { log.push_back("out " + std::to_string(area)); });
        }
    }

    // Cuts the coordinates to whole numbers to keep the log entries short and comparable.
    static std::string where(const engine::Vec2& at) {
        return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
    }

    engine::HeadlessHost host;
    engine::RefPtr<engine::Scene> scene;
    engine::Node* target = nullptr;
    // Members are destroyed in reverse order, so the handler goes before the scene that keeps its
    // target alive.
    XPutIn putIn;
    std::vector<std::string> log;
};

TEST_F(XPutInTest, ATouchOnTheTargetDragsIntoAContainerAndDropsThereWithTheOffset) {
    EXPECT_FALSE(putIn.touchBegan({150, 150})) << "outside the target";
    putIn.touchMoved({250, 230});
    EXPECT_TRUE(log.empty()) << "nothing without a drag";

    ASSERT_TRUE(putIn.touchBegan({110, 90}));
    EXPECT_TRUE(putIn.isDragging());
    // The finger at y 170 is below the container, but 170 + 42 = 212 lies inside it.
    putIn.touchMoved({250, 170});
    putIn.touchMoved({260, 180});
    // Going straight from one container into the next reports only the new one, and no "out 1" is
    // logged. The drop is then given the shifted point 450,222, while the moves report the finger
    // itself.
    putIn.touchMoved({450, 180});
    putIn.touchEnded({450, 180});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "move 250,170", "in 1", "move 260,180", "in 1", "move 450,180",
                                             "in 2", "drop 2 450,222", "end"}))
        << "the container is hit 42 points above the finger and told on every move inside it";
    EXPECT_FALSE(putIn.isDragging());
}

TEST_F(XPutInTest, LeavingEveryContainerCancelsTheLastAndADropOutsideEndsWithoutOne) {
    ASSERT_TRUE(putIn.touchBegan({100, 100}));
    putIn.touchMoved({250, 200});
    // With the offset this is y 142, outside both containers, so container 1 is told once that the
    // drag has left. The next move outside repeats nothing, and the release ends without a drop.
    putIn.touchMoved({100, 100});
    putIn.touchMoved({90, 90});
    putIn.touchEnded({90, 90});
    EXPECT_EQ(
        log, (std::vector<std::string>{"began", "move 250,200", "in 1", "move 100,100", "out 1", "move 90,90", "end"}));
}

// While the handler is invalid it refuses touches and also drops any callback set in that time, so
// the earlier one is still in place when it becomes valid again. Callbacks therefore have to be
// set while it is valid.
TEST_F(XPutInTest, AnInvalidHandlerIgnoresTouchesAndTellsWhoListens) {
    std::vector<bool> changes;
    putIn.setValidChanged([&](engine::Node* node, bool valid) {
        EXPECT_EQ(node, target);
        changes.push_back(valid);
    });
    putIn.setIsValid(false);
    EXPECT_FALSE(putIn.touchBegan({100, 100}));
    putIn.setTouchBegan([this](engine::Node*) { log.push_back("replaced"); });
    putIn.setIsValid(true);
    ASSERT_TRUE(putIn.touchBegan({100, 100}));
    EXPECT_EQ(log, (std::vector<std::string>{"began"})) << "callbacks set while invalid are not kept";
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

} // namespace
