#pragma once

namespace engine {

// The one application object of the process. The platform shell creates it, then calls the
// life-cycle hooks on the main thread.
class Application {
public:
    static Application* getInstance() { return _instance; }

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Asked before the view is made; the platform creates its surface with these attributes.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static inline Application* _instance = nullptr;
};

} // namespace engine
