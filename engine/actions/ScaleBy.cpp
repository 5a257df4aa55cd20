/*
 * Turns factors into end scales at each start. The base call comes first because it fills _startX
 * and _startY.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    setEnd(_startX * _factorX, _startY * _factorY);
}

} // namespace engine
