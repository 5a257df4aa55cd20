#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/actions/ActionInterval.h"

#include <cstdint>
#include <functional>

// Counts a 64-bit value from a start to an end over its duration and hands every value to
// an update function; the last value handed over is exactly the end.
class SlotsComponent::NumIncreaseFromTo : public engine::ActionInterval {
public:
    using UpdateFunc = std::function<void(std::int64_t)>;

    // Null unless from is below to.
    static engine::RefPtr<NumIncreaseFromTo> create(float duration, std::int64_t from, std::int64_t to);

    void setUpdateFunc(UpdateFunc function) { _update = std::move(function); }
    // A copy of the count without the update function.
    NumIncreaseFromTo* clone() const override;
    void update(float t) override;

protected:
    NumIncreaseFromTo(float duration, std::int64_t from, std::int64_t to);
    bool initWithDuration(float duration, std::int64_t from, std::int64_t to);

private:
    std::int64_t _from;
    std::int64_t _to;
    UpdateFunc _update;
};
