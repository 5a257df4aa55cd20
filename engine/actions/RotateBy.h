#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the node by a number of degrees (clockwise when positive).
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaDegrees);
    RotateBy* clone() const override { return new RotateBy(getDuration(), _delta); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    RotateBy(float duration, float delta) : ActionInterval(duration), _delta(delta) {}
    void setDelta(float delta) { _delta = delta; }

private:
    float _delta;
    float _start = 0;
};

} // namespace engine
