/*
 * Holds the start and end scales of a timed scale change, with hooks for a subclass that knows its
 * end only at the start.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override { return new ScaleTo(getDuration(), _endX, _endY); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    ScaleTo(float duration, float endX, float endY) : ActionInterval(duration), _endX(endX), _endY(endY) {}
    void setEnd(float x, float y) {
        _endX = x;
        _endY = y;
    }
    // ScaleBy multiplies these to get its end, so they are valid for that only after
    // ScaleTo::startWithTarget.
    float _startX = 1;
    float _startY = 1;

private:
    float _endX;
    float _endY;
};

} // namespace engine
