#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/GameView.h"
#include "engine/base/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/base/TaskQueue.h"

#include <functional>
#include <memory>

namespace engine {

// How the design resolution maps onto the screen. Fixed height: the whole design height is
// always visible and the visible width follows the screen's aspect ratio.
enum class ResolutionPolicy { FixedHeight };

// Runs the frames.
//
// The frame order
// ---------------
// mainLoop runs one frame in four steps, always in this order:
//
//   1. Tasks. Closures posted from other threads (network events above all) run first, so a
//      packet that arrived between frames is handled before anything else of the frame looks
//      at the state it changes, and always on this thread: nothing in the client locks.
//   2. The scheduler, with the time the clock says has passed. Per-frame updates run by
//      priority, and the action manager is the first of them: actions step with the elapsed
//      time, a sequence hands the rest of its step to the next action, and a call-function
//      action runs inside the frame that reaches it. Node updates follow, then the timers, each
//      firing at most once per frame. Anything armed during this frame (a timer, an update, an
//      action begun by a handler or a callback) first runs in the next one, so a chain of
//      callbacks can never spin inside a single frame, and a handler sees the tree as the
//      frame left it.
//   3. Scene replacement. A scene chosen during steps 1 and 2 takes over only now: the old
//      scene exits (onExit down its tree, its actions and timers stopped) and is released
//      before the new one enters (onEnter, then onEnterTransitionDidFinish). Until then
//      getNextScene reports the choice, so code can ask whether a scene is already on its way,
//      and a handler never runs on a scene that is half torn down.
//   4. Drawing, of whatever scene now runs. It reads the tree and changes nothing, so a
//      screenshot shows exactly the state the frame's logic arrived at.
//
// Touches come from the platform between frames and run their handlers right away; whatever
// they start (actions, timers, a new scene) waits for the next frame like everything else.
// Nothing else advances time: the clock is read once per frame, which is why a manual clock in
// tests sees exactly the frames a phone would.
class Director {
public:
    static Director& getInstance();

    // Scenes. A replacement takes effect in the next frame, after that frame's timers.
    void runWithScene(Scene* scene) { replaceScene(scene); }
    void replaceScene(Scene* scene);
    template <class T>
    void replaceScene(const RefPtr<T>& scene) {
        replaceScene(static_cast<Scene*>(scene.get()));
    }
    template <class T>
    void runWithScene(const RefPtr<T>& scene) {
        replaceScene(static_cast<Scene*>(scene.get()));
    }
    Scene* getRunningScene() const { return _running.get(); }
    // The scene chosen to run next, or null when none is pending.
    Scene* getNextScene() const { return _next.get(); }

    // View. Installing a view takes its frame size.
    GameView* getGameView() const { return _view.get(); }
    void setGameView(GameView* view);
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getVisibleSize(); }
    // Pixels per design unit.
    float getViewScale() const;
    // A window point (pixels, y down from the top) in design coordinates (y up).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;
    void setContentScaleFactor(float factor) { _contentScale = factor; }
    float getContentScaleFactor() const { return _contentScale; }

    // Frame loop
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // One frame, timed by the clock; does nothing while the loop is stopped.
    void mainLoop();
    uint64_t getTotalFrames() const { return _totalFrames; }
    // Called after each frame's logic with the running scene; the platform draws there.
    void setDrawHandler(std::function<void(Scene&)> handler) { _drawHandler = std::move(handler); }

    // Services
    Scheduler& getScheduler() { return _scheduler; }
    ActionManager& getActionManager() { return _actionManager; }
    EventDispatcher& getEventDispatcher() { return _eventDispatcher; }
    TaskQueue& getTaskQueue() { return _tasks; }
    // Safe from any thread: runs `task` on the main thread at the start of the next frame.
    void performInMainThread(std::function<void()> task) { _tasks.post(std::move(task)); }

    Clock& getClock() { return *_clock; }
    void setClock(std::unique_ptr<Clock> clock);

    // Ends the running scene and forgets every timer, action, listener and task.
    void reset();

private:
    Director();
    void switchToNextScene();
    void registerActionUpdates();

    std::unique_ptr<Clock> _clock;
    Scheduler _scheduler;
    ActionManager _actionManager{_scheduler.frameStamp()};
    EventDispatcher _eventDispatcher;
    TaskQueue _tasks;

    RefPtr<GameView> _view;
    RefPtr<Scene> _running;
    RefPtr<Scene> _next;
    std::function<void(Scene&)> _drawHandler;

    Size _frameSize{640, 960};
    Size _designSize{640, 960};
    float _contentScale = 1;
    double _animationInterval = 1.0 / 60;
    bool _animating = true;
    double _lastFrameTime = 0;
    uint64_t _totalFrames = 0;
};

} // namespace engine
