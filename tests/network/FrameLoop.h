#pragma once

#include "engine/testing/HeadlessHost.h"

#include <chrono>
#include <functional>
#include <thread>

// Frames of the headless host while real sockets work on their own threads. Bounded by the
// wall clock so that a broken connection fails the test instead of hanging it.
inline bool runFramesUntil(engine::HeadlessHost& host, const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        host.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void runFramesFor(engine::HeadlessHost& host, std::chrono::milliseconds duration) {
    runFramesUntil(
        host, [] { return false; }, duration);
}
