/*
 * Turns clock readings into frames and owns the services that nodes reach through the singleton.
 * The action manager has no loop of its own: an update entry in the scheduler steps it, so reset
 * must register that entry again after emptying the scheduler. replaceScene only records a choice,
 * which mainLoop carries out later in a frame. startAnimation, setClock and reset reread the
 * clock, so the next step is measured from there.
 */
#include "engine/base/Director.h"

#include "engine/base/SteadyClock.h"

#include <climits>

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes that outlive main still reach the director from their destructors.
    static Director* director = new Director();
    return *director;
}

Director::Director() : _clock(std::make_unique<SteadyClock>()) {
    _lastFrameTime = _clock->now();
    registerActionUpdates();
}

void Director::registerActionUpdates() {
    // Actions step before any node update or timer, every frame.
    _scheduler.scheduleUpdate(&_actionManager, INT_MIN, false, [this](float dt) { _actionManager.update(dt); });
}

void Director::replaceScene(Scene* scene) {
    assert(scene);
    // A second call before the swap overrides the first, so the last scene asked for wins.
    _next = RefPtr<Scene>(scene);
}

void Director::switchToNextScene() {
    if (!_next)
        return;
    // Both pointers are settled before the old scene's handlers run: during its onExit
    // getRunningScene already gives the new scene, and a replaceScene made there stays in _next
    // for the following frame.
    RefPtr<Scene> old = std::move(_running);
    _running = std::move(_next);
    _next.reset();
    if (old) {
        old->onExit();
        old->cleanup();
        old.reset();
    }
    _running->onEnter();
    _running->onEnterTransitionDidFinish();
}

void Director::setGameView(GameView* view) {
    _view = RefPtr<GameView>(view);
    if (view)
        _frameSize = view->getFrameSize();
}

void Director::setFrameSize(const Size& pixels) {
    _frameSize = pixels;
    if (_view)
        _view->setFrameSize(pixels);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) { _designSize = {width, height}; }

float Director::getViewScale() const { return _designSize.height > 0 ? _frameSize.height / _designSize.height : 1.0f; }

// A 1440x1920 frame with a 640x960 design has scale 2, so the visible size is 720x960.
Size Director::getVisibleSize() const {
    const float scale = getViewScale();
    return {scale > 0 ? _frameSize.width / scale : _designSize.width, _designSize.height};
}

Vec2 Director::convertFramePointToDesign(const Vec2& framePoint) const {
    const float scale = getViewScale();
    return {framePoint.x / scale, (_frameSize.height - framePoint.y) / scale};
}

void Director::startAnimation() {
    if (_animating)
        return;
    _animating = true;
    // The stopped time does not count: pending timers continue where they were.
    _lastFrameTime = _clock->now();
}

void Director::setClock(std::unique_ptr<Clock> clock) {
    _clock = std::move(clock);
    _lastFrameTime = _clock->now();
}

void Director::mainLoop() {
    if (!_animating)
        return;
    const double now = _clock->now();
    // A clock that steps back gives a step of 0 rather than a negative one.
    const auto dt = static_cast<float>(std::max(0.0, now - _lastFrameTime));
    _lastFrameTime = now;

    _scheduler.beginFrame();
    _tasks.drain();
    _scheduler.update(dt);
    switchToNextScene();
    _scheduler.endFrame();
    ++_totalFrames;
    if (_drawHandler && _running)
        _drawHandler(*_running);
}

void Director::reset() {
    _next.reset();
    // The scene is torn down first because its handlers still use the services; timers, actions
    // and tasks they start are swept away by the clearing below.
    if (_running) {
        RefPtr<Scene> old = std::move(_running);
        old->onExit();
        old->cleanup();
    }
    _tasks.clear();
    _actionManager.removeAllActions();
    _eventDispatcher.removeAllEventListeners();
    _eventDispatcher.setEnabled(true);
    _scheduler.unscheduleAll();
    registerActionUpdates();
    _drawHandler = nullptr;
    _view.reset();
    _animating = true;
    _lastFrameTime = _clock->now();
}

} // namespace engine
