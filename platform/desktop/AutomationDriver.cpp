/*
 * Drives the client by text commands. execute parses one JSON line, dispatch checks the command's
 * name and keys and calls its member function, and the answer returns as one JSON line with "ok"
 * and either results or "error". Looking commands read the running scene and the services; acting
 * commands send touches or text straight into the engine. Of the commands, advance and wait call
 * runFrame, which also times the frame for stats. The acting commands run no frame themselves, so
 * whatever a touch starts that needs time is still pending when their answer returns.
 */
#include "AutomationDriver.h"

// AutomationDriver
//   helpers (answers, fields, touches)
//   dispatch
//   looking
//   acting
//   time
//   output

#include "FrameRunner.h"
#include "NetworkMonitor.h"
#include "NodeDump.h"
#include "PacketRecorder.h"
#include "TargetResolver.h"

#include "core/Loading.h"

#include "engine/base/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace {

using Json = AutomationDriver::Json;
using engine::Director;

// ---- helpers ----

Json ok() { return {{"ok", true}}; }

Json fail(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

engine::Scene* runningScene() { return Director::getInstance().getRunningScene(); }

// Gives an empty text when no scene runs, so messages and wait conditions can call it without a
// check of their own.
std::string sceneName() {
    const engine::Scene* scene = runningScene();
    return scene ? scene->getDescription() : std::string();
}

// Microseconds: the virtual clock sums frame intervals, and its last digits are noise.
double timeJson(double seconds) { return std::round(seconds * 1e6) / 1e6; }

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

// The result points into `command` and is good only while that object lives. A key whose value is
// JSON null still gives a pointer; only a missing key gives nullptr.
const Json* field(const Json& command, const char* key) {
    const auto found = command.find(key);
    return found == command.end() ? nullptr : &*found;
}

// A missing key and a value of another type get the same message, and `out` is then left as it
// was.
bool readString(const Json& command, const char* key, std::string& out, std::string& error) {
    const Json* value = field(command, key);
    if (!value || !value->is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = value->get<std::string>();
    return true;
}

// A missing key is no error and gives the fallback; callers that require the key check for it
// first. Both limits are allowed. After a failure `out` may hold the refused number, so it must
// not be used.
bool readSeconds(const Json& command, const char* key, double fallback, double& out, std::string& error) {
    const Json* value = field(command, key);
    out = fallback;
    if (!value)
        return true;
    if (value->is_number())
        out = value->get<double>();
    if (value->is_number() && out >= 0 && out <= AutomationDriver::kMaxSeconds)
        return true;
    error = std::string("\"") + key + "\" must be a number of seconds from 0 to " +
            secondsText(AutomationDriver::kMaxSeconds);
    return false;
}

std::string pointText(const engine::Vec2& point) {
    std::ostringstream text;
    text << "[" << point.x << ", " << point.y << "]";
    return text.str();
}

// A touch has to land on the screen: x from the left, y up from the bottom, in design units.
bool onScreen(const engine::Vec2& point, std::string& error) {
    const engine::Size screen = Director::getInstance().getVisibleSize();
    // The edges count as inside: on a screen 960 wide, x = 960 is accepted and x = 961 is refused.
    if (point.x >= 0 && point.y >= 0 && point.x <= screen.width && point.y <= screen.height)
        return true;
    std::ostringstream text;
    text << pointText(point) << " is off the screen, which runs from [0, 0] at the bottom left to [" << screen.width
         << ", " << screen.height << "]";
    error = text.str();
    return false;
}

// A target a person could touch: found, shown if it is a node, and on the screen.
std::optional<TargetResolver::Target> touchable(const Json& command, const char* key, std::string& error) {
    const Json* target = field(command, key);
    if (!target) {
        error = std::string("\"") + key + "\" is missing";
        return std::nullopt;
    }
    // An empty result skips both checks below, so the error filled in by resolve is the one
    // reported. A target without a node is checked for its position only.
    auto found = TargetResolver::resolve(runningScene(), *target, error);
    if (found && found->node && !found->node->isVisibleInTree()) {
        error = target->dump() + " is hidden in " + sceneName();
        return std::nullopt;
    }
    if (found && !onScreen(found->point, error))
        return std::nullopt;
    return found;
}

// nlohmann's message without its "[json.exception...]" prefix: where the parser stopped and why.
std::string parseErrorText(const nlohmann::json::parse_error& error) {
    const std::string what = error.what();
    const auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

void touch(engine::EventDispatcher::Phase phase, const engine::Vec2& point) {
    Director::getInstance().getEventDispatcher().dispatchTouch(phase, 0, point);
}

// For the keys of drag this gives: (it takes "from", "to", "steps"), with a leading space so that
// it can follow the command's name directly.
std::string keysText(const std::vector<std::string>& keys) {
    if (keys.empty())
        return " (it takes none)";
    std::string text = " (it takes";
    for (std::size_t i = 0; i < keys.size(); ++i)
        text += (i == 0 ? " \"" : ", \"") + keys[i] + "\"";
    return text + ")";
}

Json pointJson(const engine::Vec2& point) { return Json::array({point.x, point.y}); }

// Searches depth first, the node itself before its children, so a target may name a container
// around the field. With several fields inside, the first in child order is taken.
engine::ui::TextField* textFieldAt(engine::Node& node) {
    if (auto* field = dynamic_cast<engine::ui::TextField*>(&node))
        return field;
    for (const auto& child : node.getChildren()) {
        if (auto* field = textFieldAt(*child))
            return field;
    }
    return nullptr;
}

// Integers and texts are kept apart by the store; an integer reads the same whatever the
// default, a text reads as the default.
Json storedValue(const std::string& key) {
    auto& store = engine::UserDefault::getInstance();
    if (!store.hasKey(key))
        return nullptr;
    // Two reads with different defaults tell the kinds apart: a stored 7 gives 7 twice, while a
    // text gives 0 and then 1. One read would not do, since a stored 0 looks just like the
    // default.
    const int asZero = store.getIntegerForKey(key, 0);
    if (asZero == store.getIntegerForKey(key, 1))
        return asZero;
    return store.getStringForKey(key);
}

} // namespace

// ---- dispatch ----

std::string AutomationDriver::execute(const std::string& line) {
    Json answer;
    try {
        const Json command = Json::parse(line);
        answer = command.is_object() ? dispatch(command) : fail("a command is one JSON object per line");
    } catch (const nlohmann::json::parse_error& error) {
        answer = fail("a command is one JSON object per line; " + parseErrorText(error));
    }
    // A compact dump escapes line breaks inside texts, so the answer stays on one line. The
    // replace handler writes U+FFFD for bytes that are not UTF-8, where the default handler would
    // throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json AutomationDriver::dispatch(const Json& command) {
    struct Entry {
        Command run;
        // Besides "cmd"; any other key is a typing error and is refused.
        std::vector<std::string> keys;
    };
    // Built once, at the first command. A new key has to be listed here as well as read by its
    // function, because dispatch refuses unlisted keys before the function runs.
    static const std::map<std::string, Entry> commands = {
        {"scene", {&AutomationDriver::scene, {}}},
        {"dump", {&AutomationDriver::dump, {"target"}}},
        {"settings", {&AutomationDriver::settings, {"key"}}},
        {"sounds", {&AutomationDriver::sounds, {}}},
        {"sent", {&AutomationDriver::sent, {}}},
        {"stats", {&AutomationDriver::stats, {}}},
        {"tap", {&AutomationDriver::tap, {"target"}}},
        {"drag", {&AutomationDriver::drag, {"from", "to", "steps"}}},
        {"type", {&AutomationDriver::type, {"target", "text", "clear"}}},
        {"advance", {&AutomationDriver::advance, {"seconds"}}},
        {"wait", {&AutomationDriver::wait, {"scene", "visible", "target", "text", "idle", "timeout"}}},
        {"screenshot", {&AutomationDriver::screenshot, {"path"}}},
        {"quit", {&AutomationDriver::quit, {}}},
    };
    const Json* name = field(command, "cmd");
    if (!name || !name->is_string())
        return fail("\"cmd\" must name the command");
    const auto found = commands.find(name->get<std::string>());
    if (found == commands.end())
        return fail("unknown command " + name->dump());
    const std::vector<std::string>& keys = found->second.keys;
    // Without this check a misspelt "timeout" would go unnoticed and wait would quietly use its
    // default.
    for (const auto& [key, value] : command.items()) {
        if (key != "cmd" && std::find(keys.begin(), keys.end(), key) == keys.end())
            return fail("unknown key \"" + key + "\" for " + found->first + keysText(keys));
    }
    return (this->*found->second.run)(command);
}

// ---- looking ----

Json AutomationDriver::scene(const Json&) {
    Json answer = ok();
    // Null means that no scene runs, which an empty name could not tell from a scene without a
    // description.
    answer["scene"] = runningScene() ? Json(sceneName()) : Json(nullptr);
    return answer;
}

Json AutomationDriver::dump(const Json& command) {
    engine::Node* root = runningScene();
    if (!root)
        return fail("no scene is running");
    if (const Json* target = field(command, "target")) {
        std::string error;
        // Unlike the targets of tap, this one must be a text, since only a node can be described.
        // Hidden and off-screen nodes are accepted, because touchable is not involved.
        if (!target->is_string())
            return fail("\"target\" must be a name path");
        root = TargetResolver::findNode(root, target->get<std::string>(), error);
        if (!root)
            return fail(error);
    }
    Json answer = ok();
    answer["scene"] = sceneName();
    answer["root"] = NodeDump::describe(*root);
    return answer;
}

Json AutomationDriver::settings(const Json& command) {
    std::string key;
    std::string error;
    if (!readString(command, "key", key, error))
        return fail(error);
    Json answer = ok();
    // A key that was never stored answers with null and still counts as success.
    answer["value"] = storedValue(key);
    return answer;
}

Json AutomationDriver::sounds(const Json&) {
    Json list = Json::array();
    for (const auto& sound : _services.takeSounds())
        list.push_back({{"file", sound.file}, {"loop", sound.loop}});
    Json answer = ok();
    answer["sounds"] = std::move(list);
    return answer;
}

Json AutomationDriver::sent(const Json&) {
    Json list = Json::array();
    for (const auto& packet : _services.packets.takeSent()) {
        list.push_back({{"id1", packet.id1}, {"id2", packet.id2}, {"code", packet.code}, {"length", packet.length}});
    }
    Json answer = ok();
    answer["packets"] = std::move(list);
    return answer;
}

// The first call starts the record of frame times; memory a system cannot report is null.
Json AutomationDriver::stats(const Json&) {
    const auto bytesJson = [](std::optional<std::size_t> bytes) { return bytes ? Json(*bytes) : Json(nullptr); };
    Json frames = Json::array();
    Json sceneChanges = Json::array();
    for (const ProcessStats::Frame& frame : _stats.takeFrames()) {
        // Taken before the frame is added, so the number is that frame's own index in "frames": if
        // the third frame brings a new scene, 2 is noted.
        if (frame.newScene)
            sceneChanges.push_back(frames.size());
        // Milliseconds to three decimals: 16.66667 becomes 16.667.
        frames.push_back(std::round(frame.milliseconds * 1e3) / 1e3);
    }
    Json answer = ok();
    answer["frames"] = std::move(frames);
    answer["scene_changes"] = std::move(sceneChanges);
    answer["resident"] = bytesJson(ProcessStats::residentBytes());
    answer["heap"] = bytesJson(ProcessStats::heapBytes());
    return answer;
}

// ---- acting ----

Json AutomationDriver::tap(const Json& command) {
    std::string error;
    const auto target = touchable(command, "target", error);
    if (!target)
        return fail(error);
    // Both phases are sent within one command, with no frame between them, so a control that needs
    // to be held for some time does not see a hold.
    touch(engine::EventDispatcher::Phase::Began, target->point);
    touch(engine::EventDispatcher::Phase::Ended, target->point);
    Json answer = ok();
    answer["at"] = pointJson(target->point);
    return answer;
}

Json AutomationDriver::drag(const Json& command) {
    std::string error;
    const auto from = touchable(command, "from", error);
    if (!from)
        return fail(error);
    const auto to = touchable(command, "to", error);
    if (!to)
        return fail(error);
    int steps = kDefaultDragSteps;
    if (const Json* value = field(command, "steps")) {
        // Anything but a whole number turns into 0 and is refused by the range check, so 2.5 and
        // "5" get the same message as 0.
        const long long wanted = value->is_number_integer() ? value->get<long long>() : 0;
        if (wanted < 1 || wanted > 1000)
            return fail("\"steps\" must be a whole number from 1 to 1000");
        steps = static_cast<int>(wanted);
    }
    // Every argument has been checked by now, so a refused drag never leaves a touch that began
    // and did not end.
    touch(engine::EventDispatcher::Phase::Began, from->point);
    for (int i = 1; i <= steps; ++i) {
        // The last step lands on the end point: from [0, 0] to [100, 0] in 4 steps the moves go to
        // x = 25, 50, 75 and 100. The division is done in float, as integers would give 0 until
        // the last step.
        touch(engine::EventDispatcher::Phase::Moved, from->point + (to->point - from->point) * (float(i) / steps));
    }
    touch(engine::EventDispatcher::Phase::Ended, to->point);
    return ok();
}

Json AutomationDriver::type(const Json& command) {
    std::string error;
    std::string text;
    const auto target = touchable(command, "target", error);
    if (!target)
        return fail(error);
    if (!readString(command, "text", text, error))
        return fail(error);
    // A target given as a bare point has no node and is refused here, even when a text field lies
    // under it.
    engine::ui::TextField* textField = target->node ? textFieldAt(*target->node) : nullptr;
    if (!textField)
        return fail(field(command, "target")->dump() + " is not a text field");
    const Json* clear = field(command, "clear");
    if (clear && !clear->is_boolean())
        return fail("\"clear\" must be true or false");
    // Reached only after all arguments are checked, so a refused command leaves the field's text
    // alone. Without "clear" the existing text is kept.
    typeInto(*textField, text, clear && clear->get<bool>());
    return ok();
}

// As the input method does: attach, delete backward, insert, detach; each step reaches the
// field's listeners.
void AutomationDriver::typeInto(engine::ui::TextField& textField, const std::string& text, bool clear) {
    engine::RefPtr<engine::ui::TextField> keep(&textField); // its listeners may rebuild the screen
    textField.attachWithIME();
    // Bounded: a field whose listener refills it must not hold the driver forever.
    for (size_t left = clear ? textField.getStringLength() : 0; left > 0 && textField.getStringLength() > 0; --left) {
        textField.deleteBackward();
    }
    // An empty text with "clear" set therefore just empties the field.
    if (!text.empty())
        textField.insertText(text);
    textField.detachWithIME();
}

// ---- time ----

void AutomationDriver::runFrame() {
    // The one place where commands run a frame. A frame run around it would be missing from the
    // times that stats reports.
    _stats.timeFrame([this] { _services.frames.runFrame(); });
}

Json AutomationDriver::advance(const Json& command) {
    double seconds = 0;
    std::string error;
    // Checked apart from readSeconds, which would accept the missing key and run for the fallback
    // of 0 seconds.
    if (!field(command, "seconds"))
        return fail("\"seconds\" is missing: how long to run");
    if (!readSeconds(command, "seconds", 0, seconds, error))
        return fail(error);
    FrameRunner& frames = _services.frames;
    // The end is fixed once, in virtual time, so the time the frames really take does not matter.
    // Zero seconds runs no frame, and a quit request ends the loop early while the answer is still
    // ok, with the time reached.
    const double end = frames.now() + seconds;
    // A hair of slack: the virtual clock sums frame intervals and never lands exactly.
    while (frames.now() < end - 1e-9 && !frames.quitRequested())
        runFrame();
    Json answer = ok();
    answer["time"] = timeJson(frames.now());
    return answer;
}

Json AutomationDriver::wait(const Json& command) {
    std::string what;
    std::string error;
    double timeout = 0;
    // An empty condition means that the command was refused and `error` says why; `what` completes
    // the sentence in the messages below.
    const Condition holds = waitCondition(command, what, error);
    if (!holds || !readSeconds(command, "timeout", kDefaultWaitSeconds, timeout, error))
        return fail(error);

    FrameRunner& frames = _services.frames;
    const double start = frames.now();
    // The condition is tested before the quit request and the timeout, so one that comes true in
    // the last allowed frame still succeeds. A timeout of 0 tests once and runs no frame.
    while (!holds()) {
        if (frames.quitRequested())
            return fail("the program is stopping; it was waiting for " + what);
        if (frames.now() - start >= timeout - 1e-9) {
            return fail("timed out after " + secondsText(timeout) + " waiting for " + what +
                        " (running: " + sceneName() + ")");
        }
        runFrame();
    }
    Json answer = ok();
    answer["time"] = timeJson(frames.now());
    return answer;
}

AutomationDriver::Condition AutomationDriver::waitCondition(const Json& command, std::string& what,
                                                            std::string& error) const {
    // "text" is not counted, as it only goes with "target". Giving both "scene" and "idle" makes 2
    // and is refused, as is giving none.
    const int kinds = int(command.contains("scene")) + int(command.contains("visible")) +
                      int(command.contains("target")) + int(command.contains("idle"));
    if (kinds != 1) {
        error = "wait for exactly one of \"scene\", \"visible\", \"target\" with \"text\", \"idle\"";
        return nullptr;
    }
    std::string name;
    if (command.contains("scene")) {
        if (!readString(command, "scene", name, error))
            return nullptr;
        what = "scene " + name;
        // The names are captured by value, because the condition outlives this function's locals.
        return [name] { return sceneName() == name; };
    }
    if (command.contains("visible")) {
        if (!readString(command, "visible", name, error))
            return nullptr;
        what = name + " to show";
        // The node is looked up anew at each test, since the frames in between may rebuild or
        // replace the scene and a kept pointer could dangle. A node not found yet means waiting
        // on, so its error text is dropped.
        return [name] {
            std::string unused;
            const engine::Node* node = TargetResolver::findNode(runningScene(), name, unused);
            return node && node->isVisibleInTree();
        };
    }
    if (command.contains("target")) {
        std::string text;
        if (!readString(command, "target", name, error) || !readString(command, "text", text, error))
            return nullptr;
        what = name + " to show " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        return [name, text] {
            std::string unused;
            const engine::Node* node = TargetResolver::findNode(runningScene(), name, unused);
            // The whole text has to match; a part of it is not enough.
            return node && NodeDump::textOf(*node) == text;
        };
    }
    // Only the JSON value true passes; false or 1 is refused, as there is no wait for the
    // opposite.
    if (command["idle"] != true) {
        error = "\"idle\" must be true";
        return nullptr;
    }
    what = "idle";
    return [this] { return isIdle(); };
}

// Nothing left that would change the screen by itself: no action running, no busy indicator
// waiting on a request, nothing on its way to or from the server.
bool AutomationDriver::isIdle() const {
    Director& director = Director::getInstance();
    // A next scene that is already set counts as busy: otherwise a wait could end on the old scene
    // just before it is replaced. Actions that repeat forever keep this false, so such a wait ends
    // by its timeout.
    return director.getActionManager().getNumberOfRunningActions() == 0 && Loading::count() == 0 &&
           !_services.network.busy() && director.getTaskQueue().pending() == 0 && !director.getNextScene();
}

// ---- output ----

Json AutomationDriver::screenshot(const Json& command) {
    std::string path;
    std::string error;
    if (!readString(command, "path", path, error))
        return fail(error);
    // The service fills in `error` itself, and its reason is passed on unchanged.
    if (!_services.screenshot(path, error))
        return fail(error);
    Json answer = ok();
    answer["path"] = path;
    return answer;
}

Json AutomationDriver::quit(const Json&) {
    // Only sets the flag, so this command still returns an answer like the others.
    _quit = true;
    return ok();
}
