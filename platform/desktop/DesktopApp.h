#pragma once

// DesktopApp: the desktop program around the game.
//   set-up      a replay's start, files, data folder, settings, language, platform bridge, network,
//               view, sound, clock
//   launch      the game's start-up, the random seed, the server address of the command line,
//               the recording's start
//   loops       free running (window or headless), driven by commands on standard input, or a replay
//   shut-down   the recording's end, connections, scene, stores

#include "AutomationDriver.h"
#include "DesktopPlatformBridge.h"
#include "ProgramOptions.h"

#include "core/GameApp.h"

#include "engine/platform/SdlWindowView.h"
#include "engine/render/OffscreenTarget.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class ManualClock;
}

class FrameRunner;
class LineReader;
class NetworkMonitor;
class PacketRecorder;
class SessionReplay;

class DesktopApp {
public:
    // The window's size in pixels; the fixed-height design fits any size.
    static constexpr engine::Size kWindowSize{480, 720};
    static constexpr engine::Size kHeadlessSize{640, 960};

    explicit DesktopApp(ProgramOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // The exit status of the program.
    int run();

private:
    bool setUp(std::string& error);
    bool setUpReplay(std::string& error);
    bool checkResourceFolder(std::string& error) const;
    bool setUpFiles(std::string& error);
    bool setUpNetwork(std::string& error);
    bool setUpView(std::string& error);
    void setUpSound();
    void setUpClock();
    bool setUpControl(std::string& error);
    void launch();
    void seedRandom();
    void applyServerAddress();
    void recordStart();
    bool reportProblems() const;

    void runFree();
    void runControlled();
    // The exit status: 0 when the recording played back as it was recorded.
    int runReplay();
    // False once the program is to stop.
    bool handleLine(AutomationDriver& driver, const std::string& line);
    AutomationDriver::Services driverServices();
    bool writeScreenshot(const std::string& path, std::string& error);

    void recordEnd();
    void shutDown();

    ProgramOptions _options;
    DesktopPlatformBridge _bridge;
    GameApp _game;
    std::shared_ptr<PacketRecorder> _packets;
    std::shared_ptr<NetworkMonitor> _network;
    std::shared_ptr<SessionReplay> _replay;
    // The replay's data folder, removed at the end.
    std::string _replayFolder;
    // Whether the data folder held no settings store when the program started.
    bool _freshData = false;
    long _seed = 0;
    engine::RefPtr<engine::SdlWindowView> _window;
    engine::OffscreenTarget _offscreen;
    engine::ManualClock* _virtualClock = nullptr;
    std::unique_ptr<FrameRunner> _frames;
    std::function<AutomationDriver::Sounds()> _takeSounds;
    // Answers go here; the process's own standard output is sent to standard error so that
    // nothing else can interleave with them.
    std::FILE* _answers = nullptr;
};
