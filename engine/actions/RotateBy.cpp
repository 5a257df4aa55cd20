/*
 * Turns a node by an offset from the rotation it has at the start.
 */
#include "engine/actions/RotateBy.h"

#include "engine/base/Node.h"

namespace engine {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaDegrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, deltaDegrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float progress) {
    // Working from _start keeps rounding errors from adding up over frames.
    if (getTarget())
        getTarget()->setRotation(_start + _delta * progress);
}

} // namespace engine
