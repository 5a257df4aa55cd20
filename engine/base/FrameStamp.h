#pragma once

#include <cstdint>

namespace engine {

// Tells timers and actions whether they were armed during the frame now running, so that
// they start counting time in the next frame only.
class FrameStamp {
public:
    void begin() {
        ++_frame;
        _inFrame = true;
    }
    void end() { _inFrame = false; }

    // The stamp to store when arming: the current frame inside a frame, the previous one between frames.
    uint64_t arming() const { return _inFrame ? _frame : _frame - 1; }
    bool armedInCurrentFrame(uint64_t stamp) const { return _inFrame && stamp == _frame; }
    bool inFrame() const { return _inFrame; }

private:
    uint64_t _frame = 1;
    bool _inFrame = false;
};

} // namespace engine
