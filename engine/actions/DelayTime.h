/*
 * Lets time pass without touching the node: update() stays the empty inherited one while the base
 * class counts up to the duration.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }
    DelayTime* clone() const override { return new DelayTime(getDuration()); }

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
