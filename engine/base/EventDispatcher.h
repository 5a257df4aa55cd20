#pragma once

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Delivers touches to listeners: fixed-priority listeners below 0 first (lowest first), then
// listeners tied to nodes from the front-most node backwards, then fixed priorities above 0.
// Listeners added or removed during a dispatch take part from the next touch phase on.
class EventDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addEventListenerWithSceneGraphPriority(RefPtr<EventListenerTouchOneByOne> listener, Node* node);
    // priority must not be 0, which stands for the scene graph.
    void addEventListenerWithFixedPriority(RefPtr<EventListenerTouchOneByOne> listener, int priority);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node);
    void resumeEventListenersForTarget(const Node* node);

    // The global switch: while off, touches are dropped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Entry points for the platform and the test host; locations are in design coordinates.
    void dispatchTouch(Phase phase, int touchId, const Vec2& location);

    size_t listenerCount() const { return _listeners.size(); }

private:
    std::vector<RefPtr<EventListenerTouchOneByOne>> orderedListeners() const;
    void begin(int touchId, const Vec2& location);
    void follow(Phase phase, int touchId, const Vec2& location);

    std::vector<RefPtr<EventListenerTouchOneByOne>> _listeners;
    // Which listeners own each live touch.
    std::map<int, std::vector<RefPtr<EventListenerTouchOneByOne>>> _claims;
    std::map<int, std::unique_ptr<Touch>> _touches;
    bool _enabled = true;
};

} // namespace engine
