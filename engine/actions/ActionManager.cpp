#include "engine/actions/ActionManager.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::markRemoved(Running& running) {
    if (running.removed)
        return;
    running.removed = true;
    _somethingRemoved = true;
    // Stopping detaches it from its target, which also ends a composite that is mid-step.
    running.action->stop();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto found = _byTarget.find(target);
    return found == _byTarget.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    Entry* entry = find(target);
    if (!entry) {
        _entries.push_back(std::make_unique<Entry>());
        entry = _entries.back().get();
        entry->target = RefPtr<Node>(target);
        entry->paused = paused;
        _byTarget.emplace(target, entry);
    }
    entry->actions.push_back({RefPtr<Action>(action), _frames.arming()});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry)
        return;
    for (auto& running : entry->actions) {
        if (running.action.get() == action)
            markRemoved(running);
    }
    if (!_updating)
        dropFinishedEntries();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (auto& running : entry->actions) {
        if (!running.removed && running.action->getTag() == tag) {
            markRemoved(running);
            break;
        }
    }
    if (!_updating)
        dropFinishedEntries();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (auto& running : entry->actions)
        markRemoved(running);
    if (!_updating)
        dropFinishedEntries();
}

void ActionManager::removeAllActions() {
    for (auto& entry : _entries) {
        for (auto& running : entry->actions)
            markRemoved(running);
    }
    if (!_updating)
        dropFinishedEntries();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry)
        return nullptr;
    for (const auto& running : entry->actions) {
        if (!running.removed && running.action->getTag() == tag)
            return running.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const Running& r) { return !r.removed; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t total = 0;
    for (const auto& [target, entry] : _byTarget)
        total += getNumberOfRunningActionsInTarget(target);
    return total;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target))
        entry->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Entries that arrive during the loop start next frame; the vector may grow, the entries stay put.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (!entry.paused)
            stepTarget(entry, dt);
    }
    _updating = false;
    dropFinishedEntries();
}

void ActionManager::stepTarget(Entry& entry, float dt) {
    const RefPtr<Node> keepAlive = entry.target;
    const size_t count = entry.actions.size();
    for (size_t i = 0; i < count && !entry.paused; ++i) {
        if (entry.actions[i].removed || _frames.armedInCurrentFrame(entry.actions[i].armedFrame))
            continue;
        const RefPtr<Action> action = entry.actions[i].action;
        action->step(dt);
        // Stepping may have stopped it (or everything) through a callback.
        if (entry.actions[i].removed)
            continue;
        if (action->isDone()) {
            action->stop();
            entry.actions[i].removed = true;
            _somethingRemoved = true;
        }
    }
}

void ActionManager::dropFinishedEntries() {
    // Most frames finish no action; walking every target for nothing costs a busy screen.
    if (!_somethingRemoved)
        return;
    _somethingRemoved = false;
    // One pass that keeps the order: thousands of targets finishing at once (a screen torn
    // down) must not cost a shift of the list for each.
    std::vector<std::unique_ptr<Entry>> emptied;
    size_t kept = 0;
    for (auto& entry : _entries) {
        std::erase_if(entry->actions, [](const Running& r) { return r.removed; });
        if (entry->actions.empty()) {
            _byTarget.erase(entry->target.get());
            emptied.push_back(std::move(entry));
        } else if (&entry != &_entries[kept]) {
            _entries[kept++] = std::move(entry);
        } else {
            ++kept;
        }
    }
    _entries.resize(kept);
    // Releasing a target may destroy it, and its destructor calls back into this manager;
    // by now the manager no longer knows the target.
    emptied.clear();
}

} // namespace engine
