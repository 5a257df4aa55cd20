#pragma once

#include "engine/base/Ref.h"

#include <functional>

namespace engine {

class Node;
class Touch;

// Receives single touches. A listener that answers true to onTouchBegan owns that touch and
// gets its moved / ended / cancelled phases; with swallowing on, later listeners never see it.
class EventListenerTouchOneByOne : public Ref {
public:
    static RefPtr<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;

    bool _swallow = false;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
};

} // namespace engine
