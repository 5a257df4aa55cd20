#include "engine/actions/EaseBackOut.h"

namespace engine {

float EaseBackOut::ease(float t) const {
    // The customary overshoot of about 10 %.
    constexpr float overshoot = 1.70158f;
    const float u = t - 1;
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

} // namespace engine
