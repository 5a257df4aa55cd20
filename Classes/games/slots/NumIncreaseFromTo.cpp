/*
 * Turns the progress of a timed action into a rising integer and passes it to the update function;
 * without one, update does nothing.
 */
#include "games/slots/NumIncreaseFromTo.h"

#include <algorithm>

using NumIncreaseFromTo = SlotsComponent::NumIncreaseFromTo;

NumIncreaseFromTo::NumIncreaseFromTo(float duration, std::int64_t from, std::int64_t to)
    : engine::ActionInterval(duration), _from(from), _to(to) {}

engine::RefPtr<NumIncreaseFromTo> NumIncreaseFromTo::create(float duration, std::int64_t from, std::int64_t to) {
    engine::RefPtr<NumIncreaseFromTo> action(new NumIncreaseFromTo(duration, from, to));
    if (!action->initWithDuration(duration, from, to))
        return nullptr;
    return action;
}

bool NumIncreaseFromTo::initWithDuration(float duration, std::int64_t from, std::int64_t to) {
    if (from >= to)
        return false;
    setDuration(duration);
    _from = from;
    _to = to;
    return true;
}

NumIncreaseFromTo* NumIncreaseFromTo::clone() const { return new NumIncreaseFromTo(getDuration(), _from, _to); }

void NumIncreaseFromTo::update(float t) {
    if (!_update)
        return;
    // The end is passed on directly, because a double cannot hold every large 64-bit value
    // exactly.
    if (t >= 1) {
        _update(_to);
        return;
    }
    // Converting before subtracting avoids integer overflow for ends far apart. From 100 to 200, t
    // = 0.25 gives 125.
    const double span = static_cast<double>(_to) - static_cast<double>(_from);
    const auto value = static_cast<std::int64_t>(static_cast<double>(_from) + span * static_cast<double>(t));
    // Guards against rounding past the end.
    _update(std::min(value, _to));
}
