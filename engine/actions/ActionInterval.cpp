#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are float sums; a hair of tolerance ends exact durations on their frame.
constexpr float kEpsilon = 1e-6f;
} // namespace

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

bool ActionInterval::isDone() const { return _elapsed + kEpsilon >= getDuration(); }

void ActionInterval::step(float dt) {
    _elapsed += dt;
    const float duration = getDuration();
    const float progress = duration <= 0 || _elapsed + kEpsilon >= duration ? 1.0f : _elapsed / duration;
    update(std::clamp(progress, 0.0f, 1.0f));
}

} // namespace engine
