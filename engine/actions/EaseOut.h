/*
 * Pairs a wrapped action with a rate, and clones both so that copies run independently.
 */
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts fast and slows down.
class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<ActionInterval> action, float rate) {
        return RefPtr<EaseOut>(new EaseOut(std::move(action), rate));
    }
    EaseOut* clone() const override { return new EaseOut(innerClone(), _rate); }
    float ease(float progress) const override;

private:
    EaseOut(RefPtr<ActionInterval> action, float rate) : ActionEase(std::move(action)), _rate(rate) {}
    // The curve uses the reciprocal, so a larger rate starts faster and 1 is linear.
    float _rate;
};

} // namespace engine
