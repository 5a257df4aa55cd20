/*
 * Moves the node by an offset from where it stood at the start. Positions are computed from that
 * point, so rounding does not add up.
 */
#include "engine/actions/MoveBy.h"

#include "engine/base/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) { return RefPtr<MoveBy>(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float progress) {
    if (getTarget())
        getTarget()->setPosition(_start + _delta * progress);
}

} // namespace engine
