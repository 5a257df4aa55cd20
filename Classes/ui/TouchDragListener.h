#pragma once

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Ref.h"

#include <functional>

namespace engine {
class Touch;
} // namespace engine

// Touches heard ahead of the widgets, at a fixed priority, for what a player drags across a
// table drawn with sprites (chips, a slider). A cancelled touch ends as a released one does, so
// that nothing stays lifted. The listener is removed at the latest when its holder goes, since
// it calls into the holder.
class TouchDragListener {
public:
    using Began = std::function<bool(engine::Touch*)>;
    using Phase = std::function<void(engine::Touch*)>;

    TouchDragListener() = default;
    TouchDragListener(const TouchDragListener&) = delete;
    TouchDragListener& operator=(const TouchDragListener&) = delete;
    ~TouchDragListener();

    // Makes a new listener, which hears nothing before start().
    void build(bool swallow, Began began, Phase moved, Phase ended);
    void start(int priority);
    void stop();

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    bool _listening = false;
};
