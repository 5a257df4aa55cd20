#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Wraps an action and bends its progress through an easing curve.
class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void update(float progress) override { _inner->update(ease(progress)); }
    void stop() override;
    // The curve: 0 maps to 0 and 1 to 1.
    virtual float ease(float progress) const = 0;

protected:
    explicit ActionEase(RefPtr<ActionInterval> inner);
    const RefPtr<ActionInterval>& inner() const { return _inner; }
    RefPtr<ActionInterval> innerClone() const { return RefPtr<ActionInterval>(_inner->clone()); }

private:
    RefPtr<ActionInterval> _inner;
};

} // namespace engine
