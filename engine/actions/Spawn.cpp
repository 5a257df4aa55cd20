/*
 * Runs several actions side by side from one shared progress. They start together, and each ends
 * at its own duration; _finished marks those that have had their last update, so later frames and
 * stop pass them by.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

namespace {

float longest(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float result = 0;
    for (const auto& a : actions)
        result = std::max(result, a->getDuration());
    return result;
}

} // namespace

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return RefPtr<Spawn>(new Spawn(std::move(actions)));
}

// The base reads the durations before the list is moved, and _finished takes its size from the
// member, not from the emptied parameter.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longest(actions)), _actions(std::move(actions)), _finished(_actions.size(), false) {}

Spawn* Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : _actions)
        copies.emplace_back(a->clone());
    return new Spawn(std::move(copies));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), false);
    for (const auto& a : _actions)
        a->startWithTarget(target);
}

void Spawn::update(float progress) {
    const float time = progress * getDuration();
    for (size_t i = 0; i < _actions.size() && getTarget(); ++i) {
        if (_finished[i])
            continue;
        const float duration = _actions[i]->getDuration();
        const bool ends = progress >= 1 || time >= duration;
        // With durations 1 and 4, progress 0.5 is time 2: the first gets 1 and ends, the second
        // gets 0.5. A zero-length action ends at its first update, which avoids dividing by zero.
        _actions[i]->update(ends ? 1.0f : time / duration);
        if (ends) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i])
            _actions[i]->stop();
    }
    ActionInterval::stop();
}

} // namespace engine
