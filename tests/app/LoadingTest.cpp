/*
 * Checks the loading indicator's layout, its limit of one per parent, its time limit and its
 * spinner. Tests show it on a node, move the host's clock by hand, and compare two views: what
 * Loading reports from its registry, and the children really present on the node. Both are needed,
 * as an indicator can leave the node tree without a call to hide. The registry is shared by the
 * whole process and is emptied by the base fixture after each test.
 */
#include "AppTestSupport.h"

#include "engine/2d/Scale9Sprite.h"
#include "engine/2d/Sprite.h"

#include <vector>

namespace {

// A running scene with windows of their own size to lay indicators over.
class LoadingTest : public AppFixture {
protected:
    // The scene runs first, so windows added by a test join the running graph.
    LoadingTest() { host.run(scene); }

    // The scene owns the window. A test that removes it and goes on using it must hold a RefPtr of
    // its own.
    engine::Node* addWindow(engine::Size size = {400, 300}) {
        auto window = engine::Node::create();
        window->setContentSize(size);
        scene->addChild(window);
        return window.get();
    }
    // Searches the direct children by type without asking the registry, so it also finds a
    // duplicate or an indicator the registry has lost.
    static std::vector<const Loading*> indicatorsOn(const engine::Node& parent) {
        std::vector<const Loading*> found;
        for (const auto& child : parent.getChildren()) {
            if (const auto* loading = dynamic_cast<const Loading*>(child.get()))
                found.push_back(loading);
        }
        return found;
    }

    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

TEST_F(LoadingTest, IsCentredInItsParentWithOrWithoutTheFramedBackground) {
    // The frame adds 40 to the side of 64. In a 400 by 300 window the indicator then sits at (400
    // - 104) / 2 = 148 and (300 - 104) / 2 = 98; without the frame, at 168 and 118. The position
    // is that of its corner, not its centre.
    const struct {
        bool withBackground;
        float side;
        size_t children;
    } cases[] = {
        {false, 64, 1},
        {true, 64 + 40, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withBackground);
        engine::Node* window = addWindow({400, 300});
        Loading::show(window, 0, c.withBackground, nullptr);
        const Loading* loading = Loading::get(window);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getParent(), window);
        EXPECT_FLOAT_EQ(loading->getContentSize().width, c.side);
        EXPECT_FLOAT_EQ(loading->getContentSize().height, c.side);
        EXPECT_FLOAT_EQ(loading->getPositionX(), (400 - c.side) / 2);
        EXPECT_FLOAT_EQ(loading->getPositionY(), (300 - c.side) / 2);
        ASSERT_EQ(loading->getChildrenCount(), c.children);

        // The spinner is the last child in both cases, so back() finds it with or without the
        // frame.
        const auto* spinner = dynamic_cast<const engine::Sprite*>(loading->getChildren().back().get());
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->getPictureName(), "GUI/Common/Loading.png");
        EXPECT_FLOAT_EQ(spinner->getPositionX(), c.side / 2);
        if (!c.withBackground)
            continue;
        const auto* frame = dynamic_cast<const engine::Scale9Sprite*>(loading->getChildren().front().get());
        ASSERT_NE(frame, nullptr) << "the frame is drawn under the spinner";
        EXPECT_EQ(frame->getPictureName(), "GUI/Common/BG02.png");
        const engine::Rect insets = frame->getCapInsets();
        EXPECT_EQ(std::vector<float>({insets.origin.x, insets.origin.y, insets.size.width, insets.size.height}),
                  std::vector<float>({6, 6, 2, 2}));
        EXPECT_FLOAT_EQ(frame->getContentSize().width, c.side);
        EXPECT_FLOAT_EQ(frame->getBoundingBox().origin.x, 0);
    }
}

TEST_F(LoadingTest, ASecondShowKeepsTheFirstIndicatorWithItsTimeLimitAndCallback) {
    engine::Node* window = addWindow();
    int firstCalls = 0;
    int secondCalls = 0;
    Loading::show(window, 1, false, [&] { ++firstCalls; });
    // Differs from the first call in limit, background and callback, so whatever takes effect
    // below can be told apart.
    Loading::show(window, 0, true, [&] { ++secondCalls; });
    EXPECT_EQ(indicatorsOn(*window).size(), 1u);
    EXPECT_EQ(Loading::count(), 1u);

    // One frame beyond the first call's limit of a second.
    host.advance(1 + engine::HeadlessHost::kFrame);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    // Still needed after the time limit: with a callback given, running out of time does not
    // remove the indicator by itself.
    Loading::hide(window);
    EXPECT_TRUE(indicatorsOn(*window).empty());
    EXPECT_EQ(Loading::get(window), nullptr);
}

TEST_F(LoadingTest, HideWithoutAParentRemovesEveryIndicator) {
    std::vector<engine::Node*> windows = {addWindow(), addWindow(), addWindow()};
    // This parent is never added to the scene, so hide(nullptr) cannot find its indicator by
    // walking the running graph.
    auto offScene = engine::Node::create();
    windows.push_back(offScene.get());
    for (engine::Node* window : windows)
        Loading::show(window, 5, true, nullptr);
    ASSERT_EQ(Loading::count(), 4u);

    Loading::hide(nullptr);
    EXPECT_EQ(Loading::count(), 0u);
    for (engine::Node* window : windows)
        EXPECT_TRUE(indicatorsOn(*window).empty());
}

TEST_F(LoadingTest, AnIndicatorTakenOffTheGraphWithoutHideIsForgotten) {
    // Its parent leaves the running scene.
    engine::RefPtr<engine::Node> window(addWindow());
    // The RefPtr keeps the window alive after its removal, so it is leaving the scene, not
    // destruction, that clears the entry.
    Loading::show(window, 0, false, nullptr);
    window->removeFromParent();
    EXPECT_EQ(Loading::count(), 0u);
    engine::Node* next = addWindow();
    Loading::show(next, 0, false, nullptr);
    EXPECT_EQ(indicatorsOn(*next).size(), 1u);

    // Its parent was never on the running scene, so no exit tells the registry.
    auto offScene = engine::Node::create();
    Loading::show(offScene, 0, false, nullptr);
    offScene->removeAllChildren();
    Loading::show(offScene, 0, false, nullptr);
    EXPECT_EQ(indicatorsOn(*offScene).size(), 1u) << "the same parent can show one again";
    // The one entry left afterwards is that of next, which is still shown above.
    offScene.reset();
    EXPECT_EQ(Loading::count(), 1u) << "a destroyed parent leaves no entry";
}

TEST_F(LoadingTest, TimeLimit) {
    // Zero or less means no limit. Once a limit runs out, an indicator without a callback removes
    // itself, while one with a callback stays unless the callback hides it.
    const struct {
        const char* name;
        int timeout;
        bool withCallback;
        bool callbackHides;
        bool shownAfter;
    } cases[] = {
        {"no limit", 0, false, false, true},         {"negative is no limit", -3, true, false, true},
        {"hides itself", 5, false, false, false},    {"callback decides to keep it", 5, true, false, true},
        {"callback hides it", 5, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* window = addWindow();
        int calls = 0;
        std::function<void()> onTimeout;
        if (c.withCallback) {
            // The window and the flag are captured by value, the counter by reference.
            onTimeout = [&, window, hides = c.callbackHides] {
                ++calls;
                if (hides)
                    Loading::hide(window);
            };
        }
        Loading::show(window, c.timeout, false, onTimeout);
        host.advance(5 - engine::HeadlessHost::kFrame);
        EXPECT_NE(Loading::get(window), nullptr) << "not before its time";
        // Far beyond the limit of 5 seconds, so a callback that repeated would be counted more
        // than once.
        host.advance(60);
        EXPECT_EQ(Loading::get(window) != nullptr, c.shownAfter);
        EXPECT_EQ(indicatorsOn(*window).size(), c.shownAfter ? 1u : 0u);
        EXPECT_EQ(calls, c.withCallback && c.timeout > 0 ? 1 : 0);
        // Ends the round before calls goes out of scope, since an indicator that stayed may still
        // hold the callback referring to it.
        Loading::hide(nullptr);
    }
}

TEST_F(LoadingTest, SpinnerJumpsThirtyDegreesEveryStepAndStartsOverAfterATurn) {
    engine::Node* window = addWindow();
    Loading::show(window, 0, false, nullptr);
    const engine::Node* spinner = Loading::get(window)->getChildren().back().get();
    std::vector<float> angles;
    // Twelve steps of 30 degrees make a full turn. The twelfth reads 360, not 0, and the
    // thirteenth reads 30, not 390, so two further steps show the restart.
    for (int step = 0; step < 14; ++step) {
        host.advance(Loading::kSpinInterval);
        angles.push_back(spinner->getRotation());
    }
    EXPECT_EQ(angles, std::vector<float>({30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 30, 60}));
}

} // namespace
