#pragma once

#include "engine/base/FrameStamp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Per-frame updates and interval timers, for nodes and for any other object used as a target.
// A timer armed during a frame first counts time in the next frame, so it fires one interval
// (or its delay) after it was armed, never early.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    // Fires every `interval` seconds (every frame for 0), first after `delay` when given, in
    // all 1 + `repeat` times. Re-arming an armed key only changes its interval.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllTimersForTarget(const void* target);

    // Lower priorities run first; equal priorities in the order they were added.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Frame bracket, called by the director.
    void beginFrame() { _stamp.begin(); }
    void update(float dt);
    void endFrame();
    const FrameStamp& frameStamp() const { return _stamp; }

    size_t timerCount() const { return _timerIndex.size(); }

private:
    struct Timer;
    struct UpdateEntry;
    struct TimerKey {
        const void* target;
        std::string key;
        bool operator==(const TimerKey& o) const { return target == o.target && key == o.key; }
    };
    struct TimerKeyHash {
        size_t operator()(const TimerKey& k) const;
    };

    bool armedThisFrame(uint64_t armedFrame) const { return _stamp.armedInCurrentFrame(armedFrame); }
    uint64_t armingFrame() const { return _stamp.arming(); }
    void runUpdates(float dt);
    void runTimers(float dt);
    void fire(Timer& timer, float dt);
    void compact();

    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::unordered_map<TimerKey, std::shared_ptr<Timer>, TimerKeyHash> _timerIndex;
    std::unordered_set<const void*> _paused;
    FrameStamp _stamp;
    bool _needsCompact = false;
};

} // namespace engine
