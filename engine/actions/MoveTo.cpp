/*
 * Turns an absolute end position into the offset that MoveBy works with, measured afresh at each
 * start.
 */
#include "engine/actions/MoveTo.h"

#include "engine/base/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    setDelta(_end - target->getPosition());
}

} // namespace engine
