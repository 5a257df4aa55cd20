#include "engine/actions/RepeatForever.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> action) {
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // A zero-length inner action would loop without end inside one frame; one round per frame.
    while (_inner->isDone() && getTarget()) {
        const float overflow = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(getTarget());
        if (overflow <= 0 || _inner->getDuration() <= 0)
            break;
        _inner->step(overflow);
    }
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

} // namespace engine
