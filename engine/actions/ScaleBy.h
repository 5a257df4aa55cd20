#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the node's scale by the given factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float factor) { return create(duration, factor, factor); }
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override { return new ScaleBy(getDuration(), _factorX, _factorY); }
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, 1, 1), _factorX(fx), _factorY(fy) {}
    float _factorX;
    float _factorY;
};

} // namespace engine
