/*
 * Derives visibility from progress, and puts back the state saved at the start when stopped.
 */
#include "engine/actions/Blink.h"

#include "engine/base/Node.h"

#include <cmath>

namespace engine {

RefPtr<Blink> Blink::create(float duration, int times) { return RefPtr<Blink>(new Blink(duration, times)); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float progress) {
    if (!getTarget() || isDone())
        return;
    const float slice = 1.0f / static_cast<float>(_times);
    // Each slice is hidden first, then shown: with 2 blinks, progress 0.6 leaves 0.1 (hidden) and
    // 0.8 leaves 0.3 (shown).
    getTarget()->setVisible(std::fmod(progress, slice) > slice / 2);
}

void Blink::stop() {
    if (getTarget())
        getTarget()->setVisible(_originalVisible);
    ActionInterval::stop();
}

} // namespace engine
