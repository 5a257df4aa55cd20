/*
 * Raises progress to _rate: at rate 2, 0.5 becomes 0.25.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace engine {

float EaseIn::ease(float t) const { return std::pow(t, _rate); }

} // namespace engine
