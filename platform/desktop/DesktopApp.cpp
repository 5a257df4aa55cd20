/*
 * Builds the services around the game, starts it, runs one of three loops and takes everything
 * down again. A replay is set up first because it rewrites the options that the general set-up
 * then reads. View, sound and clock follow one another since each decides what later steps hold:
 * no window means silent recording of sounds, and a virtual clock means frames that move only on
 * request. Launching seeds the generator before the recording's start is written, and the last
 * scene is hashed before shut-down resets the director.
 */
#include "DesktopApp.h"

// DesktopApp
//   set-up
//   launch
//   loops
//   shut-down

#include "AudioTap.h"
#include "FrameRunner.h"
#include "LineReader.h"
#include "NetworkMonitor.h"
#include "PacketRecorder.h"
#include "RecordingWebSocket.h"
#include "ReplayWebSocket.h"
#include "ReplayableCommand.h"
#include "SceneHash.h"
#include "SessionReplay.h"
#include "StopSignal.h"

#include "core/Config.h"
#include "net/Net.h"

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/io/DeviceLanguage.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/network/WebSocket.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A variable that is set but empty counts as no display: DISPLAY="" with WAYLAND_DISPLAY unset
// gives false, and the program runs headless.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// While waiting for a command in virtual time, how often the window's events are taken.
constexpr int kCommandPollMs = 50;

// The settings store's file in the data folder, whose absence makes a first start.
constexpr const char* kSettingsFile = "settings.db";

std::string makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-replay-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards pattern holds the name of
    // the folder made. An empty result tells the caller that it failed.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

DesktopApp::DesktopApp(ProgramOptions options) : _options(std::move(options)) {}

DesktopApp::~DesktopApp() {
    // Null unless setUpControl got as far as opening it. The stream owns the duplicated
    // descriptor, so closing the stream closes both.
    if (_answers)
        std::fclose(_answers);
}

int DesktopApp::run() {
    std::string error;
    // The replay goes first: it overwrites options such as the data folder and virtual time, which
    // setUp acts on. Whichever step fails first leaves its reason in error.
    if (!setUpReplay(error) || !setUp(error)) {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        // Shut-down also runs after a set-up that stopped halfway, so each of its steps has to
        // cope with parts that were never made.
        shutDown();
        return 1;
    }
    launch();
    if (!reportProblems()) {
        shutDown();
        return 1;
    }
    int status = 0;
    // A replay takes precedence over --control stdio; its commands come from the recording and
    // standard input is not read.
    if (_replay) {
        status = runReplay();
    } else if (_options.controlStdio) {
        runControlled();
    } else {
        runFree();
    }
    // Has to come before shutDown, which resets the director and with it the scene that is hashed
    // here.
    recordEnd();
    shutDown();
    return status;
}

// ---- set-up ----

// The client starts as the recorded one did: headless in virtual time, in the language it had,
// with the device identity it had, in a data folder that holds nothing else.
bool DesktopApp::setUpReplay(std::string& error) {
    if (_options.replayFile.empty())
        return true;
    std::optional<Recording> recording = Recording::load(_options.replayFile, error);
    if (!recording)
        return false;
    _replayFolder = makeTemporaryFolder();
    if (_replayFolder.empty()) {
        error = "cannot make a data folder for the replay";
        return false;
    }
    // A reference into the recording, so every use of it must stay above the move into
    // SessionReplay below.
    const Recording::Start& start = recording->start();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything asks for the identity. DeviceIdentity reads its first line and keeps it only if it
    // is 32 hex digits; otherwise it makes a new one.
    std::ofstream(_replayFolder + "/device-id") << start.deviceId << '\n';
    _options.headless = true;
    _options.virtualTime = true;
    _options.dataDir = _replayFolder;
    _options.language = start.language;
    _options.serverIp = start.serverIp;
    _options.serverPort = start.serverPort;
    _seed = start.seed;
    _replay = std::make_shared<SessionReplay>(_options.replayFile, std::move(*recording));
    return true;
}

bool DesktopApp::setUp(std::string& error) {
    StopSignal::install();
    // Control comes first, so that whatever the later steps print to standard output already goes
    // to standard error and not among the answers.
    if (!setUpControl(error) || !setUpFiles(error) || !setUpNetwork(error))
        return false;
    PlatformBridge::setInstance(&_bridge);
    if (!_options.language.empty())
        engine::DeviceLanguage::setOverride(_options.language);
    if (!setUpView(error))
        return false;
    // Sound needs the outcome of setUpView, because only a run with a window opens a sound device.
    setUpSound();
    setUpClock();
    // Made last: the runner keeps the plain pointers to clock and window as they are now, and a
    // null clock fixes it to real time.
    _frames = std::make_unique<FrameRunner>(_virtualClock, _window.get(), *_network);
    return true;
}

bool DesktopApp::setUpControl(std::string& error) {
    if (!_options.controlStdio)
        return true;
    // The duplicate keeps the original output, then descriptor 1 is pointed at standard error. If
    // 1 was a pipe and dup returned 5, answers go through 5 to the pipe, while a printf anywhere
    // in the program lands on standard error.
    const int answers = dup(STDOUT_FILENO);
    _answers = answers >= 0 ? fdopen(answers, "w") : nullptr;
    if (!_answers || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        error = "cannot set standard output aside for the answers";
        return false;
    }
    return true;
}

// A wrong --res would otherwise open a black window with nothing to say.
bool DesktopApp::checkResourceFolder(std::string& error) const {
    // The overloads taking an error_code report trouble through it instead of throwing.
    std::error_code failure;
    const std::filesystem::path folder(_options.resourceDir);
    if (!std::filesystem::exists(folder, failure))
        error = "the resource folder " + _options.resourceDir + " does not exist";
    else if (!std::filesystem::is_directory(folder, failure))
        error = "the resource folder " + _options.resourceDir + " is not a folder";
    else if (std::filesystem::is_empty(folder, failure))
        error = "the resource folder " + _options.resourceDir + " is empty";
    // Success is judged by the text alone, so error must be empty on entry.
    return error.empty();
}

bool DesktopApp::setUpFiles(std::string& error) {
    if (!checkResourceFolder(error))
        return false;
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({_options.resourceDir, _options.artDir, _options.soundDir});
    files.setWritablePath(_options.dataDir.empty() ? engine::FileUtils::defaultWritablePath() : _options.dataDir);
    if (!files.ensureWritablePath()) {
        error = "cannot make the data folder " + files.getWritablePath();
        return false;
    }
    std::error_code failure;
    // Asked before the store is opened, so that the answer describes the folder as the program
    // found it. It goes into the recording's start.
    _freshData = !std::filesystem::exists(files.getWritablePath() + kSettingsFile, failure);
    if (!engine::UserDefault::getInstance().open()) {
        error = "cannot open the settings store in " + files.getWritablePath();
        return false;
    }
    return true;
}

bool DesktopApp::setUpNetwork(std::string& error) {
    _packets = std::make_shared<PacketRecorder>();
    _network = std::make_shared<NetworkMonitor>();
    if (!_options.recordFile.empty() && !_packets->openFile(_options.recordFile, error))
        return false;
    if (_replay) {
        // The lambda holds its own share of the replay, which therefore lives as long as the
        // factory does. These sockets are not given the network monitor, so it never turns busy
        // and a replay's frames are not slowed to real time.
        engine::WebSocket::setFactory(
            [replay = _replay] { return engine::RefPtr<engine::WebSocket>(ReplayWebSocket::create(replay)); });
        return true;
    }
    engine::WebSocket::setFactory([packets = _packets, network = _network] {
        return engine::RefPtr<engine::WebSocket>(RecordingWebSocket::create(packets, network));
    });
    return true;
}

bool DesktopApp::setUpView(std::string& error) {
    engine::Director& director = engine::Director::getInstance();
    if (!_options.headless && hasDisplay()) {
        _window = engine::SdlWindowView::create(GameApp::kTitle, kWindowSize, _options.renderer != "software");
        // Failing to get a window is no error: the code below goes on as if headless had been
        // asked for.
        if (!_window)
            std::fprintf(stderr, "lumora: no window; running headless\n");
    }
    if (_window) {
        _window->install();
        return true;
    }
    // Reached only without a window. Asking for "gl" by name makes a missing GPU fatal here; with
    // other values the offscreen target is left as it is.
    if (_options.renderer == "gl" && !_offscreen.useGpu(error)) {
        error = "--renderer gl: " + error;
        return false;
    }
    if (!_options.controlStdio && !_replay) {
        std::fprintf(stderr, "lumora: running headless, without a window, until it is stopped (Ctrl-C); "
                             "to drive it, start it with --control stdio (see the README)\n");
    }
    director.setFrameSize(kHeadlessSize);
    // In real time every frame is drawn, as in a window; in virtual time, where frames run as
    // fast as they can, only when a screenshot asks for the picture.
    if (!_options.virtualTime)
        director.setDrawHandler([this](engine::Scene&) { _offscreen.render(); });
    return true;
}

void DesktopApp::setUpClock() {
    if (!_options.virtualTime)
        return;
    auto clock = std::make_unique<engine::ManualClock>();
    // The director takes ownership of the clock; the plain pointer stays behind so that
    // FrameRunner can advance it.
    _virtualClock = clock.get();
    engine::Director::getInstance().setClock(std::move(clock));
}

void DesktopApp::setUpSound() {
    std::string why;
    // Without a window no device is tried, so why stays empty and no message appears.
    std::unique_ptr<engine::AudioEngine> speaker = _window ? engine::SdlMixerAudioBackend::create(why) : nullptr;
    if (_window && !speaker)
        std::fprintf(stderr, "lumora: no sound device (%s); playing silently\n", why.c_str());
    if (!speaker) {
        engine::RecordingAudioBackend& recording = engine::RecordingAudioBackend::install();
        _takeSounds = [&recording] { return recording.takeStarted(); };
        return;
    }
    auto tap = std::make_unique<AudioTap>(std::move(speaker));
    // The tap owns the speaker and the audio engine owns the tap. This pointer serves _takeSounds
    // only while the tap stays installed, which ends in shutDown.
    AudioTap* heard = tap.get();
    engine::AudioEngine::install(std::move(tap));
    _takeSounds = [heard] { return heard->takeStarted(); };
}

// ---- launch ----

// False when the game has nothing to start with; what is wrong goes to standard error first.
bool DesktopApp::reportProblems() const {
    bool playable = true;
    // The loop does not stop at a fatal problem, so the user sees the whole list at once. One
    // fatal problem among three prints three lines and returns false.
    for (const GameApp::Problem& problem : _game.problems()) {
        const std::string where = problem.fatal ? " in " + _options.resourceDir : std::string();
        std::fprintf(stderr, "lumora: %s%s\n", problem.text.c_str(), where.c_str());
        playable = playable && !problem.fatal;
    }
    return playable;
}

void DesktopApp::launch() {
    _game.initGLContextAttrs();
    _game.applicationDidFinishLaunching();
    // Must follow the game's start-up, which seeds the generator itself and would undo this, and
    // precede recordStart, which stores the seed.
    seedRandom();
    applyServerAddress();
    recordStart();
    // One frame without time passing, so that the first scene runs before the first command.
    engine::Director::getInstance().mainLoop();
}

// The game seeds the generator with the time; a session that is recorded or replayed needs a
// seed that the recording keeps.
void DesktopApp::seedRandom() {
    if (!_replay && !_packets->isRecording())
        return;
    // A replay already has its seed from the recording; only a new recording takes the time.
    if (!_replay)
        _seed = static_cast<long>(std::time(nullptr));
    srand48(_seed);
}

void DesktopApp::recordStart() {
    if (!_packets->isRecording())
        return;
    Recording::Start start;
    start.language = engine::DeviceLanguage::getLanguageCode();
    // The address is stored as given on the command line, possibly empty. A replay then gets the
    // same empty options and leaves Config.txt's entries in force.
    start.serverIp = _options.serverIp;
    start.serverPort = _options.serverPort;
    start.deviceId = _bridge.getDeviceID();
    start.seed = _seed;
    start.virtualTime = _options.virtualTime;
    start.freshData = _freshData;
    _packets->recordStart(start);
}

// The game read Config.txt while it started; the login connection is made only after the
// splash, so replacing the two entries now is in time.
void DesktopApp::applyServerAddress() {
    if (_options.serverIp.empty() && _options.serverPort.empty())
        return;
    // The whole file is loaded again with the new lines at its end, so the other entries keep
    // their values. The leading line break keeps a new entry apart from a last line that has none.
    // With only port 9000 given, the text ends in "ServerPort 9000" and ServerIP stays as the file
    // has it.
    std::string text = engine::FileUtils::getInstance().getStringFromFile("Config.txt");
    // A later line wins over an earlier one with the same key.
    if (!_options.serverIp.empty())
        text += "\nServerIP " + _options.serverIp;
    if (!_options.serverPort.empty())
        text += "\nServerPort " + _options.serverPort;
    Config::instance().loadFromText(text);
}

// ---- loops ----

void DesktopApp::runFree() {
    while (!_frames->quitRequested())
        _frames->runFrame();
}

void DesktopApp::runControlled() {
    LineReader commands(STDIN_FILENO);
    AutomationDriver driver(driverServices());
    while (!_frames->quitRequested()) {
        // In real time the frames go on between commands; in virtual time only commands move them.
        if (!_frames->isVirtual())
            _frames->runFrame();
        // Zero makes the reader return at once, so that real-time frames keep their pace.
        const int waitMs = _frames->isVirtual() ? kCommandPollMs : 0;
        const std::optional<std::string> line = commands.next(waitMs);
        if (line) {
            if (!handleLine(driver, *line))
                return;
            // The next line is looked for straight away; in real time one frame still runs between
            // two commands.
            continue;
        }
        // Checked only when no line came, so commands still buffered at the end of the input are
        // carried out first.
        if (commands.finished())
            return;
        if (_frames->isVirtual())
            _frames->idle();
    }
}

int DesktopApp::runReplay() {
    AutomationDriver driver(driverServices());
    if (!_replay->run(*_frames, driver)) {
        std::fprintf(stderr, "lumora: the replay differs from the recording: %s\n", _replay->difference().c_str());
        return 1;
    }
    std::printf("lumora: replayed %s: %s\n", _options.replayFile.c_str(), _replay->summary().c_str());
    return 0;
}

bool DesktopApp::handleLine(AutomationDriver& driver, const std::string& line) {
    // What the command found, for the replay to find again.
    const std::optional<nlohmann::json> acting =
        _packets->isRecording() ? ReplayableCommand::fromLine(line) : std::nullopt;
    // Taken before the command runs, since the command may change the scene.
    const SceneHash::Print scene = acting ? SceneHash::ofRunningScene() : SceneHash::Print();
    const std::string answer = driver.execute(line) + "\n";
    // Recorded before the answer is written, so a command whose answer cannot be delivered is
    // still in the recording. An answer without "ok" counts as failed.
    if (acting)
        _packets->recordCommand(*acting, nlohmann::json::parse(answer).value("ok", false), scene);
    const bool written = std::fwrite(answer.data(), 1, answer.size(), _answers) == answer.size();
    // Each answer is flushed because the script waits for it before going on. A failed write means
    // nobody can read the answers, and the loop ends.
    if (!written || std::fflush(_answers) != 0)
        return false;
    return !driver.quitRequested();
}

AutomationDriver::Services DesktopApp::driverServices() {
    // The first three are references to objects this class owns, so a driver must not outlive
    // them; both loops keep theirs as a local variable.
    return {
        *_frames,
        *_packets,
        *_network,
        _takeSounds,
        [this](const std::string& path, std::string& error) { return writeScreenshot(path, error); },
    };
}

bool DesktopApp::writeScreenshot(const std::string& path, std::string& error) {
    const bool written = _window ? _window->writeScreenshot(path) : _offscreen.writePng(path);
    if (!written)
        error = _window ? _window->lastError() : _offscreen.lastError();
    return written;
}

// ---- shut-down ----

void DesktopApp::recordEnd() {
    if (_packets && _packets->isRecording())
        _packets->recordEnd(SceneHash::ofRunningScene());
}

void DesktopApp::shutDown() {
    // The screens are not told: a closing program shows no "disconnected" scene.
    Net::instance().setConnectionEvents({});
    Net::instance().closeLogin();
    Net::instance().closeGate();
    // The scene is let go while the window still exists.
    engine::Director::getInstance().reset();
    _window.reset();
    // Clearing the factory also drops the shares of the recorder, monitor or replay that its
    // lambda held.
    engine::WebSocket::setFactory(nullptr);
    engine::AudioEngine::install(nullptr);
    // The bridge is a member of this object, so the global pointer to it must not outlast it.
    PlatformBridge::setInstance(nullptr);
    engine::UserDefault::getInstance().close();
    // Comes after the settings store is closed, because in a replay that store lies in this
    // folder. A failed removal is ignored and does not change the exit status.
    if (!_replayFolder.empty()) {
        std::error_code failure;
        std::filesystem::remove_all(_replayFolder, failure);
    }
}
