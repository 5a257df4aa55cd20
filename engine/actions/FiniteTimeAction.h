#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration, which can take part in sequences, spawns and repeats.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;

    float getDuration() const { return _duration; }

protected:
    explicit FiniteTimeAction(float duration) : _duration(duration) {}
    void setDuration(float duration) { _duration = duration; }

private:
    float _duration;
};

} // namespace engine
