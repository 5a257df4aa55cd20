#pragma once

#include <chrono>

namespace engine {
class ManualClock;
class SdlWindowView;
} // namespace engine

class NetworkMonitor;

// Runs the director's frames for the desktop program, in one of two kinds of time. Real time:
// one frame per frame interval, the director reading the steady clock. Virtual time: a frame
// whenever asked, each exactly one interval later on a manual clock, as fast as the machine
// goes, except while the client waits on the network: then no faster than real time.
// With a window, every frame also takes its events and shows the picture.
class FrameRunner {
public:
    // `clock` null: real time. `window` null: headless.
    FrameRunner(engine::ManualClock* clock, engine::SdlWindowView* window, const NetworkMonitor& network);

    void runFrame();
    // The director's clock, in seconds.
    double now() const;
    bool isVirtual() const { return _clock != nullptr; }
    // The window was closed, or a signal asked the program to stop.
    bool quitRequested() const;
    // Window events while no frame runs, so that a window waiting for commands stays responsive.
    void idle();

private:
    using RealClock = std::chrono::steady_clock;

    RealClock::duration frameInterval() const;
    void waitForFrameTime();

    engine::ManualClock* _clock;
    engine::SdlWindowView* _window;
    const NetworkMonitor& _network;
    RealClock::time_point _nextFrame = RealClock::now();
};
