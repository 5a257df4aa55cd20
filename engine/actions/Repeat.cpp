/*
 * Maps one progress value onto several rounds of a single inner action, restarting it between
 * rounds. _completed counts the finished rounds and tells update and stop whether a round is still
 * open.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    return RefPtr<Repeat>(new Repeat(std::move(action), times));
}

// The base is initialised before _inner, so the duration is read before action is moved from.
Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), _inner(std::move(action)), _times(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0)
        _inner->startWithTarget(target);
}

void Repeat::update(float progress) {
    // With 3 times and progress 0.5 this is 1.5: one round finished, the second at 0.5.
    const float rounds = progress * static_cast<float>(_times);
    const unsigned reached = progress >= 1 ? _times : static_cast<unsigned>(std::floor(rounds));
    while (_completed < reached && getTarget()) {
        _inner->update(1);
        _inner->stop();
        if (++_completed < _times)
            _inner->startWithTarget(getTarget());
    }
    if (_completed < _times && getTarget())
        _inner->update(rounds - static_cast<float>(_completed));
}

void Repeat::stop() {
    if (_completed < _times)
        _inner->stop();
    ActionInterval::stop();
}

} // namespace engine
