/*
 * Starts and stops the wrapped action along with the wrapper, which keeps the time itself and
 * passes on only eased progress.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

ActionEase::ActionEase(RefPtr<ActionInterval> inner) : ActionInterval(inner->getDuration()), _inner(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

} // namespace engine
