/*
 * Reports seconds since the clock object was built, from a monotonic source that system time
 * changes cannot move backwards.
 */
#pragma once

#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

class SteadyClock : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace engine
