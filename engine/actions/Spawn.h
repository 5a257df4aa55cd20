/*
 * Holds a group of actions with one flag each for having ended.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
        // Elements of an initializer list are const, so the references are copied into the vector,
        // not moved.
        return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
    }
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // Must stay declared after _actions, whose size the constructor reads to build it.
    std::vector<bool> _finished;
};

} // namespace engine
