#pragma once

#include "engine/actions/RotateBy.h"

namespace engine {

// Turns the node to an angle the short way round.
class RotateTo : public RotateBy {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    RotateTo* clone() const override { return new RotateTo(getDuration(), _end); }
    void startWithTarget(Node* target) override;

private:
    RotateTo(float duration, float end) : RotateBy(duration, 0), _end(end) {}
    float _end;
};

} // namespace engine
