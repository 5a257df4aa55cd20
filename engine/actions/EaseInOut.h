/*
 * Pairs a wrapped action with the rate that shapes its progress at both ends.
 */
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Slow at both ends.
class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(RefPtr<ActionInterval> action, float rate) {
        return RefPtr<EaseInOut>(new EaseInOut(std::move(action), rate));
    }
    // Clones the wrapped action too, since sharing it would mix the targets of two runs.
    EaseInOut* clone() const override { return new EaseInOut(innerClone(), _rate); }
    float ease(float progress) const override;

private:
    EaseInOut(RefPtr<ActionInterval> action, float rate) : ActionEase(std::move(action)), _rate(rate) {}
    float _rate;
};

} // namespace engine
