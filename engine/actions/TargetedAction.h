#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Node.h"

namespace engine {

// Runs an action on another node as part of this node's sequence.
class TargetedAction : public ActionInterval {
public:
    static RefPtr<TargetedAction> create(Node* target, RefPtr<FiniteTimeAction> action);
    TargetedAction* clone() const override {
        return new TargetedAction(_forcedTarget.get(), RefPtr<FiniteTimeAction>(_inner->clone()));
    }
    void startWithTarget(Node* target) override;
    void update(float progress) override { _inner->update(progress); }
    void stop() override;

private:
    TargetedAction(Node* target, RefPtr<FiniteTimeAction> action);

    RefPtr<Node> _forcedTarget;
    RefPtr<FiniteTimeAction> _inner;
};

} // namespace engine
