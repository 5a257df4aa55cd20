/*
 * Gives a relative move a fixed end: the distance is worked out from where the target stands at
 * the start, and the callback runs after each position step.
 */
#include "games/baccarat/CardMoveTo.h"

#include "engine/base/Node.h"

engine::RefPtr<CardMoveTo> CardMoveTo::create(float duration, const engine::Vec2& position, StepCallback callback) {
    return engine::RefPtr<CardMoveTo>(new CardMoveTo(duration, position, std::move(callback)));
}

void CardMoveTo::startWithTarget(engine::Node* target) {
    setDelta(_end - target->getPosition());
    engine::MoveBy::startWithTarget(target);
}

void CardMoveTo::update(float progress) {
    engine::MoveBy::update(progress);
    if (_callback && getTarget())
        _callback(getTarget());
}
