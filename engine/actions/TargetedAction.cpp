/*
 * Starts and stops an inner action on a fixed node, while this action itself stays bound to the
 * node it was run on.
 */
#include "engine/actions/TargetedAction.h"

namespace engine {

RefPtr<TargetedAction> TargetedAction::create(Node* target, RefPtr<FiniteTimeAction> action) {
    return RefPtr<TargetedAction>(new TargetedAction(target, std::move(action)));
}

// The duration is read before action is moved, since the base is initialised first.
TargetedAction::TargetedAction(Node* target, RefPtr<FiniteTimeAction> action)
    : ActionInterval(action->getDuration()), _forcedTarget(target), _inner(std::move(action)) {}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_forcedTarget.get());
}

void TargetedAction::stop() {
    _inner->stop();
    ActionInterval::stop();
}

} // namespace engine
