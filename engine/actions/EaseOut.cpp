/*
 * Raises progress to 1 / _rate: at rate 2, 0.25 becomes 0.5.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace engine {

float EaseOut::ease(float t) const { return std::pow(t, 1.0f / _rate); }

} // namespace engine
