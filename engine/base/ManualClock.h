#pragma once

#include "engine/base/Clock.h"

namespace engine {

// Time that moves only when told to, so that tests see exactly the same frames every run.
class ManualClock : public Clock {
public:
    double now() const override { return _now; }
    void advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

} // namespace engine
