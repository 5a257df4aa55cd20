#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slow and speeds up: progress to the power of the rate.
class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(RefPtr<ActionInterval> action, float rate) {
        return RefPtr<EaseIn>(new EaseIn(std::move(action), rate));
    }
    EaseIn* clone() const override { return new EaseIn(innerClone(), _rate); }
    float ease(float progress) const override;

private:
    EaseIn(RefPtr<ActionInterval> action, float rate) : ActionEase(std::move(action)), _rate(rate) {}
    float _rate;
};

} // namespace engine
