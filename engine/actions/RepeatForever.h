#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action again and again until stopped; the time left over at each end carries on.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<ActionInterval> action);
    RepeatForever* clone() const override { return new RepeatForever(RefPtr<ActionInterval>(_inner->clone())); }
    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void stop() override;

private:
    explicit RepeatForever(RefPtr<ActionInterval> action) : _inner(std::move(action)) {}
    RefPtr<ActionInterval> _inner;
};

} // namespace engine
