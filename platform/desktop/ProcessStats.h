#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// What the client costs while a script drives it: the main thread's processor time of each
// frame, and the process's memory. Processor time rather than the wall clock, because a frame
// in virtual time may sleep to keep pace with the network, and a shared machine may hold the
// thread back; neither is work the frame did.
class ProcessStats {
public:
    struct Frame {
        double milliseconds;
        // A new scene took over in it: the one frame that builds and enters a whole screen,
        // which the switch scene's loading picture is there to cover.
        bool newScene;
    };

    // An hour of frames at 60 a second; beyond that the oldest are dropped first.
    static constexpr std::size_t kMaxKeptFrames = 216000;

    // Runs the frame, keeping its cost once a caller has asked for frame times.
    void timeFrame(const std::function<void()>& frame);
    // The frames since the previous call, oldest first. The first call starts the record, so
    // that nobody who never asks pays for it.
    std::vector<Frame> takeFrames();

    // Bytes of memory the process holds in RAM; empty when the system does not say.
    static std::optional<std::size_t> residentBytes();
    // Bytes in blocks the allocator has handed out and not had back; empty when it cannot say
    // (under the address sanitizer its own allocator stands in).
    static std::optional<std::size_t> heapBytes();

private:
    static double threadMilliseconds();

    bool _recording = false;
    std::deque<Frame> _frames;
};
