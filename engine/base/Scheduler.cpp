/*
 * Keeps per-frame updates in a priority-sorted list and timers in arming order, with an index from
 * target and key to each live timer. A frame runs updates first, then timers, skipping entries
 * that are cancelled, paused or armed in the current frame. Cancelling sets a flag and leaves the
 * entry in its list, so callbacks can arm or cancel while the lists are being walked; compact
 * drops the flagged entries afterwards. Pausing is held per target and covers both kinds.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of float steps; a hair of tolerance keeps exact intervals on time.
constexpr double kEpsilon = 1e-6;
} // namespace

struct Scheduler::Timer {
    const void* target;
    std::string key;
    Callback callback;
    double interval;
    double delay;
    unsigned repeat;
    unsigned fired = 0;
    double elapsed = 0;
    bool cancelled = false;
    uint64_t armedFrame;
};

struct Scheduler::UpdateEntry {
    const void* target;
    int priority;
    Callback callback;
    bool cancelled = false;
    uint64_t armedFrame;
};

size_t Scheduler::TimerKeyHash::operator()(const TimerKey& k) const {
    return std::hash<const void*>()(k.target) ^ (std::hash<std::string>()(k.key) * 31);
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    auto found = _timerIndex.find({target, key});
    if (found != _timerIndex.end()) {
        // The new callback, repeat, delay and paused arguments are ignored here, and the time
        // already elapsed is kept.
        found->second->interval = interval;
        return;
    }
    auto timer = std::make_shared<Timer>(
        Timer{target, key, std::move(callback), interval, delay, repeat, 0, 0, false, armingFrame()});
    _timers.push_back(timer);
    _timerIndex.emplace(TimerKey{target, key}, timer);
    if (paused)
        _paused.insert(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto found = _timerIndex.find({target, key});
    if (found == _timerIndex.end())
        return;
    // The key is free at once, so it can be armed again before compact drops the old timer.
    found->second->cancelled = true;
    _timerIndex.erase(found);
    _needsCompact = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _timerIndex.count({target, key}) != 0;
}

void Scheduler::unscheduleAllTimersForTarget(const void* target) {
    for (auto& timer : _timers) {
        if (timer->target != target || timer->cancelled)
            continue;
        timer->cancelled = true;
        _timerIndex.erase({target, timer->key});
        _needsCompact = true;
    }
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    for (auto& entry : _updates) {
        if (entry->target == target && !entry->cancelled)
            return;
    }
    auto entry =
        std::make_shared<UpdateEntry>(UpdateEntry{target, priority, std::move(callback), false, armingFrame()});
    // Inserting after equals keeps arrival order: adding priority 0 to 0, 0, 5 puts it at index 2.
    auto position = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                     [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(position, entry);
    if (paused)
        _paused.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : _updates) {
        if (entry->target == target) {
            entry->cancelled = true;
            _needsCompact = true;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleAllTimersForTarget(target);
    unscheduleUpdate(target);
    _paused.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : _timers)
        timer->cancelled = true;
    for (auto& entry : _updates)
        entry->cancelled = true;
    _timerIndex.clear();
    _paused.clear();
    _needsCompact = true;
    // Within a frame the lists may be in the middle of a walk, so removal waits for update or
    // endFrame.
    if (!_stamp.inFrame())
        compact();
}

void Scheduler::pauseTarget(const void* target) { _paused.insert(target); }
void Scheduler::resumeTarget(const void* target) { _paused.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return _paused.count(target) != 0; }

void Scheduler::endFrame() {
    _stamp.end();
    compact();
}

void Scheduler::update(float dt) {
    runUpdates(dt);
    runTimers(dt);
    compact();
}

void Scheduler::runUpdates(float dt) {
    // Entries added while updating wait for the next frame.
    const auto snapshot = _updates;
    // The copy shares its entries, so a cancel made by an earlier callback in this pass is still
    // seen.
    for (const auto& entry : snapshot) {
        if (entry->cancelled || armedThisFrame(entry->armedFrame) || isTargetPaused(entry->target))
            continue;
        entry->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    // Callbacks may append timers and reallocate the vector, hence the index, the count taken up
    // front and a shared_ptr held for each step.
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Timer> timer = _timers[i];
        if (timer->cancelled || armedThisFrame(timer->armedFrame) || isTargetPaused(timer->target))
            continue;
        fire(*timer, dt);
    }
}

// Fires at most once per call and carries the excess over: with interval 0.1 and dt 0.35 it fires
// once and keeps 0.25 for the next frame.
void Scheduler::fire(Timer& timer, float dt) {
    timer.elapsed += dt;
    // The delay replaces the first interval: with delay 2 and interval 0.5 the firings fall due at
    // 2, 2.5, 3.
    const bool waitingForDelay = timer.delay > 0 && timer.fired == 0;
    const double due = waitingForDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kEpsilon < due)
        return;

    const float sinceLast = static_cast<float>(timer.elapsed);
    timer.elapsed = timer.interval > 0 ? std::max(0.0, timer.elapsed - due) : 0.0;
    ++timer.fired;
    // With repeat 2 the third firing is the last, since 3 > 2.
    const bool last = timer.repeat != REPEAT_FOREVER && timer.fired > timer.repeat;
    // Freeing the key before the callback lets the callback arm it as a new timer instead of only
    // changing the interval.
    if (last)
        unschedule(timer.key, timer.target);
    // The callback may re-arm or cancel this very key; copy it so it outlives the timer.
    Callback callback = timer.callback;
    callback(sinceLast);
}

void Scheduler::compact() {
    if (!_needsCompact)
        return;
    _needsCompact = false;
    std::erase_if(_timers, [](const auto& t) { return t->cancelled; });
    std::erase_if(_updates, [](const auto& e) { return e->cancelled; });
}

} // namespace engine
