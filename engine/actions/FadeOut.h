#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the node to full transparency.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }
    FadeOut* clone() const override { return new FadeOut(getDuration()); }

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

} // namespace engine
