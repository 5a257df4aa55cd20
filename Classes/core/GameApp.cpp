/*
 * Brings the program up in a fixed order: settings, catalogues and strings first, then the view,
 * then the connection and message handlers, and the splash scene last. After loading, two checks
 * look at the configuration and strings files and collect what they find in one list. A problem
 * does not stop the launch here, not even a fatal one; it only waits in the list for whoever asks.
 */
#include "core/GameApp.h"

#include "core/Achievements.h"
#include "core/Config.h"
#include "core/Items.h"
#include "core/LocalLabelReader.h"
#include "core/SceneSplash.h"
#include "core/Strings.h"
#include "core/Utility.h"
#include "lobby/SceneLogin.h"
#include "net/PreHandlers.h"

#include "engine/base/Director.h"
#include "engine/base/GameView.h"
#include "engine/io/DeviceLanguage.h"
#include "engine/io/FileUtils.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace {

constexpr const char* kConfigFile = "Config.txt";
constexpr const char* kStringsFile = "Strings.txt";

// The whole text must be a number. from_chars stops at the first character that is no digit, so
// "80a" leaves end short of the text's end, and an empty text or a number too large for unsigned
// gives an error. "0" and "65536" parse but fail the range.
bool isPort(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535;
}

// What is wrong with one "key value" line of Config.txt, read as Config reads it, or empty.
std::string configLineProblem(const std::vector<std::string>& tokens) {
    // Needs at least one token; checkConfig skips blank lines before calling.
    const std::string& key = tokens[0];
    if (key != "ServerIP" && key != "ServerPort" && key != "GameVersion")
        return "unknown key \"" + key + "\" (the keys are ServerIP, ServerPort and GameVersion)";
    if (tokens.size() < 2)
        return key + " has no value";
    const std::string& value = tokens[1];
    if (key == "ServerIP" && !value.starts_with("ws://") && !value.starts_with("wss://"))
        return "ServerIP \"" + value + "\" is not ws://host or wss://host";
    if (key == "ServerPort" && !isPort(value))
        return "ServerPort \"" + value + "\" is not a port from 1 to 65535";
    return {};
}

} // namespace

void GameApp::init() {
    // SceneSwitch draws its loading picture from this generator with lrand48.
    srand48(static_cast<long>(std::time(nullptr)));
    Config::instance().load();
    Items::instance().load();
    Achievements::instance().load();
    LocalLabelReader::registerWithLoader();
    Strings::instance().load(engine::DeviceLanguage::isChinese() ? "cn" : "en");
    // Emptied before the checks, so that a second init does not list the same problems twice. The
    // checks come after the loads because checkStrings reports what loading the strings found.
    _problems.clear();
    checkConfig();
    checkStrings();
}

void GameApp::checkConfig() {
    const auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(kConfigFile)) {
        _problems.push_back({std::string(kConfigFile) + " is missing", true});
        // One fatal entry is enough: going on would add that both keys are missing from a file
        // that is not there.
        return;
    }
    std::istringstream lines(files.getStringFromFile(kConfigFile));
    bool hasAddress = false, hasPort = false;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank lines are skipped, so the reported number matches the one an editor
        // shows.
        ++number;
        std::vector<std::string> tokens;
        // The carriage return is a separator too, which keeps Windows line ends out of the last
        // value.
        Utility::splitString(line, " =\t,;\r", tokens);
        if (tokens.empty())
            continue;
        // A key counts as present even with a bad value, so "ServerPort 0" is reported once as no
        // valid port and not again as missing.
        hasAddress = hasAddress || tokens[0] == "ServerIP";
        hasPort = hasPort || tokens[0] == "ServerPort";
        if (const std::string problem = configLineProblem(tokens); !problem.empty())
            _problems.push_back({std::string(kConfigFile) + ":" + std::to_string(number) + ": " + problem});
    }
    for (const auto& [present, key] : {std::pair{hasAddress, "ServerIP"}, std::pair{hasPort, "ServerPort"}}) {
        if (!present)
            _problems.push_back({std::string(kConfigFile) + " has no " + key});
    }
}

void GameApp::checkStrings() {
    if (!engine::FileUtils::getInstance().isFileExist(kStringsFile)) {
        _problems.push_back({std::string(kStringsFile) + " is missing", true});
        return;
    }
    for (const std::string& problem : Strings::instance().problems()) {
        // "Strings.txt:5: ..." as compilers and editors write a place in a file.
        const bool atLine = problem.starts_with("line ");
        std::string text(kStringsFile);
        text.append(atLine ? ":" : ": ").append(atLine ? problem.substr(5) : problem);
        _problems.push_back({text});
    }
}

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GameView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    init();
    setUpView();
    SceneLogin::installConnectionEvents();
    PreHandlers::install();
    // Comes after setUpView because the splash scales its picture by the director's visible size
    // while it is being created.
    engine::Director::getInstance().runWithScene(SceneSplash::create());
    return true;
}

void GameApp::setUpView() {
    engine::Director& director = engine::Director::getInstance();
    // The phone's shell installs its surface before launching; elsewhere the view is ours,
    // as large as the frame the platform gave.
    if (!director.getGameView()) {
        auto view = engine::GameView::create(kTitle, director.getFrameSize());
        director.setGameView(view);
    }
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
    director.setContentScaleFactor(1.0f);
    director.setAnimationInterval(1.0 / 60);
}

void GameApp::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void GameApp::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }
