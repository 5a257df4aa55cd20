#pragma once

#include "engine/base/Application.h"

#include <string>
#include <vector>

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

    // What start-up found wrong with the resource files, one line each naming the file and
    // the line; the platform's shell tells the person who started the program. A fatal one
    // leaves nothing to play: the file is missing.
    struct Problem {
        std::string text;
        bool fatal = false;
    };
    const std::vector<Problem>& problems() const { return _problems; }

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    static void setUpView();
    void checkConfig();
    void checkStrings();

    std::vector<Problem> _problems;
};
