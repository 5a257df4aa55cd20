/*
 * Plays a list of actions back to back on one timeline. The constructor turns durations into start
 * offsets; update converts progress to time, finishes the actions whose end has passed and gives
 * the running one its own share. _current and _currentStarted carry the position between frames,
 * and an earlier progress does not reopen finished actions.
 */
#include "engine/actions/Sequence.h"

namespace engine {

namespace {

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float total = 0;
    for (const auto& a : actions)
        total += a->getDuration();
    return total;
}

} // namespace

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return RefPtr<Sequence>(new Sequence(std::move(actions)));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), _actions(std::move(actions)) {
    float start = 0;
    for (const auto& a : _actions) {
        _starts.push_back(start);
        start += a->getDuration();
    }
}

Sequence* Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : _actions)
        copies.emplace_back(a->clone());
    return new Sequence(std::move(copies));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

// An action passed over within one frame is started here first, so it still gets a start, a final
// update and a stop.
void Sequence::finishCurrent() {
    RefPtr<FiniteTimeAction> action = _actions[_current];
    if (!_currentStarted)
        action->startWithTarget(getTarget());
    action->update(1);
    action->stop();
    ++_current;
    _currentStarted = false;
}

void Sequence::update(float progress) {
    const float time = progress * getDuration();
    // A callback may stop this sequence (stopAllActions); then the target is gone.
    while (_current < _actions.size() && getTarget()) {
        const FiniteTimeAction& action = *_actions[_current];
        const float end = _starts[_current] + action.getDuration();
        // With durations 1 and 2, progress 0.5 is time 1.5: the first finishes and the second gets
        // 0.25. Progress 1 closes the rest even if rounding leaves time just short of an end.
        if (progress >= 1 || time >= end) {
            finishCurrent();
            continue;
        }
        if (!_currentStarted) {
            _actions[_current]->startWithTarget(getTarget());
            _currentStarted = true;
        }
        _actions[_current]->update((time - _starts[_current]) / action.getDuration());
        break;
    }
}

void Sequence::stop() {
    // Finished actions were already stopped in finishCurrent.
    if (_currentStarted && _current < _actions.size())
        _actions[_current]->stop();
    ActionInterval::stop();
}

} // namespace engine
