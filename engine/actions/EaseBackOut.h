#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and settles back onto it.
class EaseBackOut : public ActionEase {
public:
    static RefPtr<EaseBackOut> create(RefPtr<ActionInterval> action) {
        return RefPtr<EaseBackOut>(new EaseBackOut(std::move(action)));
    }
    EaseBackOut* clone() const override { return new EaseBackOut(innerClone()); }
    float ease(float progress) const override;

private:
    explicit EaseBackOut(RefPtr<ActionInterval> action) : ActionEase(std::move(action)) {}
};

} // namespace engine
