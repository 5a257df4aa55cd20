/*
 * Paces and runs single frames. Each one waits if it must, moves the manual clock if there is one,
 * and then lets the window or the director do the work.
 */
#include "FrameRunner.h"

#include "NetworkMonitor.h"
#include "StopSignal.h"

#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/platform/SdlWindowView.h"

#include <thread>

FrameRunner::FrameRunner(engine::ManualClock* clock, engine::SdlWindowView* window, const NetworkMonitor& network)
    : _clock(clock), _window(window), _network(network) {}

FrameRunner::RealClock::duration FrameRunner::frameInterval() const {
    return std::chrono::duration_cast<RealClock::duration>(
        std::chrono::duration<double>(engine::Director::getInstance().getAnimationInterval()));
}

void FrameRunner::waitForFrameTime() {
    const RealClock::time_point now = RealClock::now();
    // After a slow frame, or a long pause between commands, the pace starts afresh.
    if (_nextFrame < now)
        _nextFrame = now;
    // With a 20 ms interval, a frame that took 5 ms is followed by a 15 ms sleep, and one that
    // took 30 ms by none.
    std::this_thread::sleep_until(_nextFrame);
    _nextFrame += frameInterval();
}

void FrameRunner::runFrame() {
    if (!_clock || _network.busy())
        waitForFrameTime();
    // The clock moves before the frame, so the frame already sees the new time.
    if (_clock)
        _clock->advance(engine::Director::getInstance().getAnimationInterval());
    if (_window) {
        _window->runFrame();
    } else {
        engine::Director::getInstance().mainLoop();
    }
}

double FrameRunner::now() const { return engine::Director::getInstance().getClock().now(); }

bool FrameRunner::quitRequested() const { return StopSignal::requested() || (_window && _window->isQuitRequested()); }

void FrameRunner::idle() {
    if (_window)
        _window->pollEvents();
}
