/*
 * Wraps one engine touch listener in build, start and stop steps, with _listening recording
 * whether it is registered, so that repeated calls to start() or stop() do nothing.
 */
#include "ui/TouchDragListener.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

TouchDragListener::~TouchDragListener() { stop(); }

void TouchDragListener::build(bool swallow, Began began, Phase moved, Phase ended) {
    // The old listener must be unregistered while _listener still points to it.
    stop();
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(swallow);
    _listener->onTouchBegan = std::move(began);
    _listener->onTouchMoved = std::move(moved);
    // Copied, because the next line moves it away.
    _listener->onTouchEnded = ended;
    _listener->onTouchCancelled = std::move(ended);
}

void TouchDragListener::start(int priority) {
    if (!_listener || _listening)
        return;
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(_listener, priority);
    _listening = true;
}

void TouchDragListener::stop() {
    if (!_listening)
        return;
    engine::Director::getInstance().getEventDispatcher().removeEventListener(_listener.get());
    _listening = false;
}
