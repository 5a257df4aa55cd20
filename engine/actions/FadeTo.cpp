/*
 * Blends opacity in a straight line from the node's value at the start to the given end.
 */
#include "engine/actions/FadeTo.h"

#include "engine/base/Node.h"

#include <cmath>

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return RefPtr<FadeTo>(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (!getTarget())
        return;
    const float value = _start + (static_cast<float>(_end) - _start) * progress;
    // Rounds to the nearest step: 255 to 0 at halfway is 127.5, set as 128.
    getTarget()->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

} // namespace engine
