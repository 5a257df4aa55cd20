#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs its actions one after the other. When one ends inside a frame, the rest of that frame's
// time goes to the next, and zero-length actions run in the frame that reaches them.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
    }
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    void finishCurrent();

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<float> _starts;
    size_t _current = 0;
    bool _currentStarted = false;
};

} // namespace engine
