/*
 * Works out the shorter turn to an absolute angle and hands it to RotateBy.
 */
#include "engine/actions/RotateTo.h"

#include "engine/base/Node.h"

#include <cmath>

namespace engine {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // fmod leaves less than a full turn, so one correction is enough: 10 to 350 gives 340, then
    // -20.
    float delta = std::fmod(_end - target->getRotation(), 360.0f);
    if (delta > 180)
        delta -= 360;
    if (delta < -180)
        delta += 360;
    setDelta(delta);
}

} // namespace engine
