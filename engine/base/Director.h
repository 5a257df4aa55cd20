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

// Runs the frames. A frame is: queued tasks, then the scheduler (updates, actions, timers),
// then a pending scene replacement, then drawing. Nothing else advances time.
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
