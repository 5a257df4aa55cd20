/*
 * Turns the command line into a ProgramOptions or the reason it is refused. Two tables drive it:
 * switches maps a name to a flag to set, and valueOptions maps a name to a function that checks
 * the following argument and stores it. parse fills in the default folders, walks the arguments
 * through these tables, and only then checks the rules between options, so their order on the
 * command line does not matter. The first problem found ends the parse.
 */
#include "ProgramOptions.h"

#include "engine/network/WebSocketUrl.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace {

using Setter = std::function<bool(ProgramOptions&, std::string_view)>;

// The whole text must be a number: "7001x" fails because parsing stops before the end, "70000"
// because it is above 65535, and a number too big for unsigned because from_chars reports an
// error. Empty text fails too.
bool isPort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535;
}

// Config.txt splits its lines at these characters, and the client appends ":<port>" to the
// address, so only a bare "ws://host" or "wss://host" survives the trip intact.
bool isServerAddress(std::string_view text) {
    if (text.find_first_of(" =\t,;\r\n") != std::string_view::npos)
        return false;
    const auto url = engine::WebSocketUrl::parse(std::string(text) + ":1");
    return url && url->target() == "/";
}

bool setText(std::string& field, std::string_view value) {
    // A new string moved in: assigning the view in place draws GCC 12's false -Wrestrict.
    field = std::string(value);
    // An empty value is refused, since empty means "not given" for several of these fields.
    return !value.empty();
}

// Each setter returns whether the value is acceptable, and parse words the error. Those with a
// condition test it before storing, so a refused value does not reach the field. Keys are views of
// string literals, which live as long as the program.
const std::map<std::string_view, Setter>& valueOptions() {
    static const std::map<std::string_view, Setter> options = {
        // Standard input and output are the one channel there is.
        {"--control",
         [](ProgramOptions& o, std::string_view v) {
             o.controlStdio = v == "stdio";
             return o.controlStdio;
         }},
        {"--res", [](ProgramOptions& o, std::string_view v) { return setText(o.resourceDir, v); }},
        {"--art", [](ProgramOptions& o, std::string_view v) { return setText(o.artDir, v); }},
        {"--sound", [](ProgramOptions& o, std::string_view v) { return setText(o.soundDir, v); }},
        {"--data-dir", [](ProgramOptions& o, std::string_view v) { return setText(o.dataDir, v); }},
        {"--lang",
         [](ProgramOptions& o, std::string_view v) { return (v == "cn" || v == "en") && setText(o.language, v); }},
        {"--server-ip",
         [](ProgramOptions& o, std::string_view v) { return isServerAddress(v) && setText(o.serverIp, v); }},
        {"--server-port", [](ProgramOptions& o, std::string_view v) { return isPort(v) && setText(o.serverPort, v); }},
        {"--record", [](ProgramOptions& o, std::string_view v) { return setText(o.recordFile, v); }},
        {"--replay", [](ProgramOptions& o, std::string_view v) { return setText(o.replayFile, v); }},
        {"--renderer", [](ProgramOptions& o,
                          std::string_view v) { return (v == "gl" || v == "software") && setText(o.renderer, v); }},
    };
    return options;
}

// Options without a value, as pointers to the flag each one sets. A new switch needs only a line
// here and a field, plus its line in usage.
const std::map<std::string_view, bool ProgramOptions::*>& switches() {
    static const std::map<std::string_view, bool ProgramOptions::*> options = {
        {"--headless", &ProgramOptions::headless},
        {"--virtual-time", &ProgramOptions::virtualTime},
        {"--help", &ProgramOptions::help},
        {"-h", &ProgramOptions::help},
    };
    return options;
}

// A replay starts the client as the recording says it was started, in a data folder of its own,
// and drives it itself.
bool replayable(const ProgramOptions& options, std::string& error) {
    // Each entry pairs "was it given" with the rest of the message: --replay with --lang yields
    // "--replay takes no --lang: a replay takes the language from the recording". The first match
    // is the one reported. Flags and non-empty strings are what count as given, so the default
    // folders and --renderer do not conflict.
    const std::pair<bool, const char*> conflicts[] = {
        {options.controlStdio, "--control: a replay drives the client itself"},
        {!options.language.empty(), "--lang: a replay takes the language from the recording"},
        {!options.serverIp.empty() || !options.serverPort.empty(),
         "--server-ip and --server-port: a replay reaches no server"},
        {!options.dataDir.empty(), "--data-dir: a replay starts in a fresh data folder of its own"},
        {!options.recordFile.empty(), "--record: a replay is checked against the recording it plays"},
    };
    for (const auto& [given, why] : conflicts) {
        if (given) {
            error = std::string("--replay takes no ") + why;
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ProgramOptions> ProgramOptions::parse(int argc, char** argv, std::string& error) {
    ProgramOptions options;
    // Set before the loop so that --res, --art and --sound replace them. The three macros have to
    // be defined by the build.
    options.resourceDir = LUMORA_DEFAULT_RES_DIR;
    options.artDir = LUMORA_DEFAULT_ART_DIR;
    options.soundDir = LUMORA_DEFAULT_SOUND_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Switches are looked up first and consume one argument; any other known name consumes
        // two.
        if (const auto flag = switches().find(name); flag != switches().end()) {
            options.*(flag->second) = true;
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
        // The bounds test must come first, as it keeps a last option with no value from reading
        // past the arguments. Giving an option twice is allowed, and the later value wins.
        if (i + 1 >= argc || !option->second(options, argv[i + 1])) {
            error = "bad or missing value for " + std::string(name);
            return std::nullopt;
        }
        // Skips the value, which would otherwise be looked up as an option name in the next round.
        ++i;
    }
    if (!options.replayFile.empty() && !replayable(options, error))
        return std::nullopt;
    // A replay is exempt because it drives the client, and so the clock, itself.
    if (options.virtualTime && !options.controlStdio && options.replayFile.empty()) {
        error = "--virtual-time needs --control stdio: nothing else moves the clock";
        return std::nullopt;
    }
    return options;
}

const char* ProgramOptions::usage() {
    // Written by hand and not built from the tables, so a new option has to be added here as well.
    return "usage: lumora [options]\n"
           "  --headless          no window, even when a display is present\n"
           "  --virtual-time      the clock moves only by the driver's advance and wait\n"
           "  --control stdio     JSON commands on standard input, one answer per line on standard output\n"
           "  --res DIR           resource folder (the source tree's res/)\n"
           "  --art DIR           placeholder art, searched after the resources (the build's art/)\n"
           "  --sound DIR         placeholder sounds, searched after the art (the build's sound/)\n"
           "  --data-dir DIR      settings, device identity and keys (the user's data folder)\n"
           "  --lang cn|en        the device language (from the environment)\n"
           "  --server-ip URL     login server, ws://host or wss://host (ServerIP of Config.txt)\n"
           "  --server-port N     login server port (ServerPort of Config.txt)\n"
           "  --record FILE       append the session, every packet sent and received with its time (JSON lines)\n"
           "  --replay FILE       play a recorded session back headless and check that it ends as recorded\n"
           "  --renderer gl|software  draw with OpenGL ES or in software (GL in a window, software headless)\n";
}
