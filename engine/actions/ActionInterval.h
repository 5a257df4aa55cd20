#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: each step adds the frame time and calls
// update(elapsed / duration). Subclass it for custom timed effects and override update().
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;

    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    float _elapsed = 0;
};

} // namespace engine
