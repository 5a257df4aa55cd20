#pragma once

namespace engine {

// Where the director reads the time from: the real clock, or a manual one that tests advance.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed start.
    virtual double now() const = 0;
};

} // namespace engine
