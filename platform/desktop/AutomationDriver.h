#pragma once

// AutomationDriver: the commands a script drives the client with.
//   dispatch     one JSON line in, one JSON line out; errors answer "ok": false
//   looking      scene, dump, settings, sounds, sent, stats
//   acting       tap, drag, type
//   time         advance, wait (scene, visible, target + text, idle)
//   output       screenshot, quit

#include "ProcessStats.h"

#include "engine/audio/RecordingAudioBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class TextField;
}

class FrameRunner;
class NetworkMonitor;
class PacketRecorder;

class AutomationDriver {
public:
    // Answers keep their keys in the order written, "ok" first.
    using Json = nlohmann::ordered_json;
    using Sounds = std::vector<engine::RecordingAudioBackend::StartedSound>;

    struct Services {
        FrameRunner& frames;
        PacketRecorder& packets;
        const NetworkMonitor& network;
        // The sounds started since the previous call.
        std::function<Sounds()> takeSounds;
        // Writes the current frame as PNG; false with the reason in the text.
        std::function<bool(const std::string& path, std::string& error)> screenshot;
    };

    // Longest stretch of time one advance or wait may ask for.
    static constexpr double kMaxSeconds = 3600;
    static constexpr double kDefaultWaitSeconds = 10;
    static constexpr int kDefaultDragSteps = 10;

    explicit AutomationDriver(Services services) : _services(std::move(services)) {}

    // The answer to one command line, without a line break.
    std::string execute(const std::string& line);
    bool quitRequested() const { return _quit; }

private:
    using Command = Json (AutomationDriver::*)(const Json&);
    using Condition = std::function<bool()>;

    Json dispatch(const Json& command);

    Json scene(const Json& command);
    Json dump(const Json& command);
    Json settings(const Json& command);
    Json sounds(const Json& command);
    Json sent(const Json& command);
    Json stats(const Json& command);

    Json tap(const Json& command);
    Json drag(const Json& command);
    Json type(const Json& command);
    static void typeInto(engine::ui::TextField& textField, const std::string& text, bool clear);

    void runFrame();
    Json advance(const Json& command);
    Json wait(const Json& command);
    Condition waitCondition(const Json& command, std::string& what, std::string& error) const;
    bool isIdle() const;

    Json screenshot(const Json& command);
    Json quit(const Json& command);

    Services _services;
    ProcessStats _stats;
    bool _quit = false;
};
