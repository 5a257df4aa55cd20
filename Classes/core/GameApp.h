#pragma once

#include "engine/base/Application.h"

// The application object: loads what every scene relies on, sets up the view and starts the
// scene flow with the splash. Going to the background only halts the frame loop: sound,
// connections and settings are left as they are.
class GameApp : public engine::Application {
public:
    static constexpr const char* kTitle = "Lumora";
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;

    // Seeds the random generator, loads the configuration, the catalogues and the strings of
    // the device language, and makes the custom label known to the layout loader.
    void init();

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    static void setUpView();
};
