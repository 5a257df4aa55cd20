/*
 * Moves both scale axes in a straight line from the values read at the start to the end values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/base/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (!getTarget())
        return;
    // From 1 to 3, progress 0.25 gives 1.5.
    getTarget()->setScale(_startX + (_endX - _startX) * progress, _startY + (_endY - _startY) * progress);
}

} // namespace engine
