/*
 * Drives a drag listener with synthetic touches and compares the callbacks that arrive, in order,
 * with the expected phases. The listener must be built and then started before it hears anything,
 * and stop() or its destruction ends that.
 */
#include "UiKitTestSupport.h"

#include "ui/TouchDragListener.h"

#include <memory>

namespace ui_kit_test {
namespace {

// A drag listener whose phases go into a log the test keeps, so that a listener left behind by
// its holder would still show in it.
class TouchDragListenerTest : public UiKitTest {
protected:
    void build(TouchDragListener& listener) {
        listener.build(
            true,
            [this](engine::Touch*) {
                phases.push_back("began");
                // Accepts the touch, so that its later phases are reported as well.
                return true;
            },
            [this](engine::Touch*) { phases.push_back("moved"); },
            [this](engine::Touch*) { phases.push_back("ended"); });
    }
    // A touch without a move, so a listener that hears it logs just "began" and "ended".
    void stroke() {
        host.touchBegan(kPoint);
        host.touchEnded(kPoint);
    }

    static constexpr engine::Vec2 kPoint{100, 100};
    std::vector<std::string> phases;
};

TEST_F(TouchDragListenerTest, ACancelledTouchEndsAsAReleasedOneSoThatNothingStaysLifted) {
    TouchDragListener listener;
    build(listener);
    listener.start(-1);
    host.touchBegan(kPoint);
    host.touchMoved(kPoint + engine::Vec2(10, 0));
    // build() takes no callback for cancelling, so the ended one has to stand in, and a holder
    // needs a single place to put down what it lifted.
    host.touchCancelled(kPoint);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(TouchDragListenerTest, HearsOnlyBetweenStartAndStopAndNothingOnceItsHolderIsGone) {
    auto listener = std::make_unique<TouchDragListener>();
    build(*listener);
    stroke();
    EXPECT_TRUE(phases.empty()) << "built, not started";

    listener->start(-1);
    stroke();
    listener->stop();
    stroke();
    // Of the three strokes so far, only the middle one fell between start() and stop().
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));

    listener->start(-1);
    // Destroyed while still started and without stop(), so the destructor itself has to detach the
    // listener; otherwise the next stroke would call into a dead object.
    listener.reset();
    stroke();
    EXPECT_EQ(phases.size(), 2u) << "removed with its holder";
}

} // namespace
} // namespace ui_kit_test
