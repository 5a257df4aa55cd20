#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the node to full opacity from wherever it stands.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }
    FadeIn* clone() const override { return new FadeIn(getDuration()); }

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace engine
