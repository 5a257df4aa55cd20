/*
 * Joins two mirrored power curves at halfway: rate 2 maps 0.25 to 0.125 and 0.75 to 0.875.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace engine {

float EaseInOut::ease(float t) const {
    const float twice = t * 2;
    if (twice < 1)
        return 0.5f * std::pow(twice, _rate);
    return 1.0f - 0.5f * std::pow(2.0f - twice, _rate);
}

} // namespace engine
