/*
 * Poses a node from fixed start angles and deltas, so the progress alone decides both angles.
 */
#include "engine/actions/OrbitCamera.h"

#include "engine/base/Node.h"

namespace engine {

RefPtr<OrbitCamera> OrbitCamera::create(float duration, float, float, float angleZ, float deltaAngleZ, float angleX,
                                        float deltaAngleX) {
    return RefPtr<OrbitCamera>(new OrbitCamera(duration, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

void OrbitCamera::update(float progress) {
    Node* target = getTarget();
    if (!target)
        return;
    // The current z is written back unchanged; _angleZ drives the second component, not the third.
    const Vec3 now = target->getRotation3D();
    target->setRotation3D({_angleX + _deltaAngleX * progress, _angleZ + _deltaAngleZ * progress, now.z});
}

} // namespace engine
