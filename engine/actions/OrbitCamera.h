#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the node about its vertical axis (angle z) and horizontal axis (angle x) as a camera
// circling it would see it, from the start angles by the deltas, in degrees. Used for card flips;
// the radius does not change a flat picture and is kept only for the call's shape.
class OrbitCamera : public ActionInterval {
public:
    static RefPtr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                      float angleX, float deltaAngleX);
    OrbitCamera* clone() const override {
        return new OrbitCamera(getDuration(), _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
    }
    void update(float progress) override;

private:
    OrbitCamera(float duration, float angleZ, float deltaZ, float angleX, float deltaX)
        : ActionInterval(duration), _angleZ(angleZ), _deltaAngleZ(deltaZ), _angleX(angleX), _deltaAngleX(deltaX) {}

    float _angleZ, _deltaAngleZ, _angleX, _deltaAngleX;
};

} // namespace engine
