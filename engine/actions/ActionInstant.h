/*
 * Runs execute() once per start, whether a step or a composite's update() gets there first.
 */
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// A zero-length action: it runs in the frame that reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;

    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        // Rearms the action so that it can run again after a restart.
        _done = false;
    }
    bool isDone() const override { return _done; }
    void step(float) override { update(1); }
    void update(float) override {
        if (_done)
            return;
        // Set before execute(), so a nested update() cannot run it twice.
        _done = true;
        execute();
    }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;

private:
    bool _done = false;
};

} // namespace engine
