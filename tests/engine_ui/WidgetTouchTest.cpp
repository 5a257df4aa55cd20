/*
 * Plays touches through the headless host onto real widgets and checks what their listeners hear,
 * along with visible results such as the button's picture, the scroll offset or the check box
 * state. The table-driven tests follow one path per row: build fresh widgets, put them in the
 * scene, attach a PhaseLog, play the touches and compare. Each row then takes its widgets out of
 * the scene again, because leftovers at the same coordinates could claim the next row's touches.
 */
#include "TestSupport.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;
using engine_ui_test::PhaseLog;
using engine_ui_test::UiTest;

namespace {

using Strings = std::vector<std::string>;

// A 100 x 40 button whose box starts at `origin`.
RefPtr<Button> makeButton(const Vec2& origin) {
    RefPtr<Button> button =
        Button::create("pictures/button.png", "pictures/button_down.png", "pictures/button_off.png");
    // With the anchor in the corner, the position is the corner of the box. An origin of (20, 10)
    // therefore covers x 20-120 and y 10-50, and the touch points in the tests are chosen from
    // such ranges.
    button->setAnchorPoint({0, 0});
    button->setPosition(origin);
    return button;
}

// The touch itself starts at (50, 20) in every row, so only what follows is listed. `release` is
// the last point whether the touch ends or is cancelled by the system.
struct Stroke {
    const char* name;
    std::vector<Vec2> moves;
    Vec2 release;
    bool cancelledBySystem;
    Strings phases;
};

class WidgetTouchTest : public UiTest {};

TEST_F(WidgetTouchTest, ReleaseOnTheWidgetEndsAndAnywhereElseCancels) {
    const Stroke strokes[] = {
        {"released inside", {}, {60, 20}, false, {"began", "ended"}},
        {"released outside", {{300, 300}}, {300, 300}, false, {"began", "moved", "canceled"}},
        {"left and came back", {{300, 300}, {70, 30}}, {70, 30}, false, {"began", "moved", "moved", "ended"}},
        {"cancelled by the system", {}, {60, 20}, true, {"began", "canceled"}},
    };
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        RefPtr<Button> button = makeButton({0, 0});
        show(button);
        PhaseLog log;
        // The listener keeps a pointer to `log`, so the log must stay alive until the last touch
        // of the row has been played.
        log.watch(button);

        host.touchBegan({50, 20});
        // Moves are reported off the button too. The row that leaves and returns logs "moved" at
        // (300, 300) and again at (70, 30), and ends normally because only the release point
        // decides.
        for (const Vec2& point : stroke.moves)
            host.touchMoved(point);
        // This row cancels at (60, 20), which is on the button, to show that a system cancel never
        // counts as a release there.
        if (stroke.cancelledBySystem) {
            host.touchCancelled(stroke.release);
        } else {
            host.touchEnded(stroke.release);
        }
        EXPECT_EQ(log.phases, stroke.phases);
        EXPECT_FALSE(button->isHighlighted());
        button->removeFromParent();
    }
}

// One held touch goes on, off, on again and up, so the picture must follow the finger's position
// and not just the start and end of the touch.
TEST_F(WidgetTouchTest, ButtonShowsThePressedPictureOnlyWhileHeldOverIt) {
    RefPtr<Button> button = makeButton({0, 0});
    show(button);
    // Asks for the renderer anew at each call, so the name belongs to whatever the button shows at
    // that moment.
    auto shown = [&] { return button->getVirtualRenderer()->getPictureName(); };

    EXPECT_EQ(shown(), "pictures/button.png");
    host.touchBegan({50, 20});
    EXPECT_EQ(shown(), "pictures/button_down.png");
    // The touch is still held here. Leaving the box must not finish it, or the move back below
    // could not bring the pressed picture up again.
    host.touchMoved({300, 300});
    EXPECT_EQ(shown(), "pictures/button.png");
    host.touchMoved({50, 20});
    EXPECT_EQ(shown(), "pictures/button_down.png");
    host.touchEnded({50, 20});
    EXPECT_EQ(shown(), "pictures/button.png");

    button->setEnabled(false);
    EXPECT_EQ(shown(), "pictures/button_off.png");
}

// `change` gets the front button and its parent, so a row can alter either one. It is a plain
// function pointer, which is why the lambdas in the table capture nothing.
struct FrontSetup {
    const char* name;
    void (*change)(Button& front, Node& frontParent);
    Strings front;
    Strings back;
};

// The back button covers x 0-100, y 0-40 and the front one x 20-120, y 10-50, so the tap at (50,
// 20) lies on both. Which one reports it depends on draw order and on the state the row sets.
TEST_F(WidgetTouchTest, FrontWidgetTakesTheTouchUnlessItCannot) {
    const Strings tapped{"began", "ended"};
    const FrontSetup setups[] = {
        {"as it is: it swallows", [](Button&, Node&) {}, tapped, {}},
        {"not swallowing", [](Button& b, Node&) { b.setSwallowTouches(false); }, tapped, tapped},
        {"disabled", [](Button& b, Node&) { b.setEnabled(false); }, {}, tapped},
        {"hidden", [](Button& b, Node&) { b.setVisible(false); }, {}, tapped},
        {"inside a hidden parent", [](Button&, Node& parent) { parent.setVisible(false); }, {}, tapped},
        {"not touch-enabled", [](Button& b, Node&) { b.setTouchEnabled(false); }, {}, tapped},
    };
    for (const FrontSetup& setup : setups) {
        SCOPED_TRACE(setup.name);
        RefPtr<Button> back = makeButton({0, 0});
        RefPtr<Node> frontParent = Node::create();
        RefPtr<Button> front = makeButton({20, 10});
        frontParent->addChild(front);
        show(back, 0);
        // The higher z goes to the parent, which lifts the front button above the back one.
        show(frontParent, 1);
        PhaseLog backLog, frontLog;
        backLog.watch(back);
        frontLog.watch(front);
        // Runs once both buttons are in the scene and watched, so the change must take effect on
        // widgets already shown.
        setup.change(*front, *frontParent);

        host.tap({50, 20});
        EXPECT_EQ(frontLog.phases, setup.front);
        EXPECT_EQ(backLog.phases, setup.back);
        back->removeFromParent();
        frontParent->removeFromParent();
    }
}

// `clippingNodeInverted` picks the kind of holder. `clippingPanel` matters only when it is false,
// so a row with both false is a panel that does not clip.
struct ClipCase {
    const char* name;
    bool clippingPanel;
    bool clippingNodeInverted;
    Vec2 point;
    bool claimed;
};

// A button spanning x 50-150 inside a clip of x 0-100 (a clipping panel or a clipping node
// with a stencil of that size).
TEST_F(WidgetTouchTest, HitTestsHonourClippingAncestors) {
    const ClipCase cases[] = {
        {"panel: inside its box", true, false, {75, 20}, true},
        {"panel: outside its box", true, false, {125, 20}, false},
        {"panel without clipping", false, false, {125, 20}, true},
        {"inverted node: inside the stencil", false, true, {75, 20}, false},
        {"inverted node: outside the stencil", false, true, {125, 20}, true},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Button> button = makeButton({50, 0});
        RefPtr<Node> holder;
        if (c.clippingNodeInverted) {
            RefPtr<DrawNode> stencil = DrawNode::create();
            stencil->drawSolidRect({0, 0}, {100, 100}, Color4F{1, 1, 1, 1});
            RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
            // Inverted, the node keeps what lies outside the stencil. At x 75 the button is cut
            // away and at x 125 it remains, the reverse of the clipping panel.
            clip->setInverted(true);
            clip->addChild(button);
            holder = clip;
        } else {
            RefPtr<Layout> panel = Layout::create();
            panel->setContentSize({100, 100});
            panel->setClippingEnabled(c.clippingPanel);
            panel->addChild(button);
            holder = panel;
        }
        show(holder);
        PhaseLog log;
        log.watch(button);

        host.tap(c.point);
        // Both points lie on the button's own box, so a silent log can only come from the
        // clipping.
        EXPECT_EQ(!log.phases.empty(), c.claimed);
        holder->removeFromParent();
    }
}

// The test's own reference ends with the inner block, before the tap. Removing the button from its
// parent can therefore release the last lasting reference while its callback is still running.
TEST_F(WidgetTouchTest, CallbackMayRemoveItsOwnWidget) {
    Node* removed = nullptr;
    {
        RefPtr<Button> button = makeButton({0, 0});
        button->addTouchEventListener([&removed](Widget* sender, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::ENDED)
                return;
            removed = sender;
            sender->removeFromParent();
        });
        show(button);
    }
    host.tap({50, 20});
    // The pointer only proves that the callback ran. It is compared with null and never followed,
    // since the button may be gone by now.
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The button's touch listener must leave the dispatcher together with the button.
    EXPECT_EQ(host.director().getEventDispatcher().listenerCount(), 0u);
}

TEST_F(WidgetTouchTest, ADragLongEnoughForTheScrollViewCancelsTheButtonItStartedOn) {
    struct Drag {
        float distance;
        Strings phases;
        float scrolled;
    };
    const Drag drags[] = {{4, {"began", "moved", "ended"}, 4}, {60, {"began", "moved", "canceled"}, 60}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.distance);
        RefPtr<ScrollView> view = ScrollView::create();
        view->setContentSize({200, 200});
        view->setInnerContainerSize({200, 600});
        // The container is 600 high in a view of 200, so showing its top means an offset of -400.
        // The button at y 500-540 then appears at y 100-140, under the touch at y 120.
        RefPtr<Button> button = makeButton({50, 500});
        view->addChild(button);
        show(view);
        PhaseLog log;
        log.watch(button);
        const float before = view->getInnerContainerPosition().y;

        host.touchBegan({100, 120});
        host.touchMoved({100, 120 + drag.distance});
        // After a drag of 60 the button has moved along to y 160-200, so the release at y 180 is
        // still on it. The cancel therefore comes from the scroll view taking over, not from a
        // release outside. The drag of 4 scrolls as well, yet leaves the button its touch.
        host.touchEnded({100, 120 + drag.distance});
        EXPECT_EQ(log.phases, drag.phases);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y - before, drag.scrolled);
        view->removeFromParent();
    }
}

// Three gestures give two events: the first tap selects, the touch released at (300, 300) changes
// nothing, and the last tap unselects.
TEST_F(WidgetTouchTest, CheckBoxTogglesWhenATouchEndsOnIt) {
    RefPtr<CheckBox> box = CheckBox::create("pictures/box.png", "pictures/ball.png");
    box->setPosition(30, 30);
    show(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&events](CheckBox*, CheckBox::EventType type) { events.push_back(type); });

    host.tap({30, 30});
    host.touchBegan({30, 30});
    host.touchEnded({300, 300});
    host.tap({30, 30});
    EXPECT_EQ(events, (std::vector{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
    EXPECT_FALSE(box->isSelected());
}

} // namespace
