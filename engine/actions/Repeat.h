#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    Repeat* clone() const override { return new Repeat(RefPtr<FiniteTimeAction>(_inner->clone()), _times); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    Repeat(RefPtr<FiniteTimeAction> action, unsigned times);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times;
    unsigned _completed = 0;
};

} // namespace engine
