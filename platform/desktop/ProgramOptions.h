#pragma once

#include <optional>
#include <string>

// The command line of `lumora`. Values are checked here and applied by DesktopApp.
struct ProgramOptions {
    bool headless = false;
    // The clock moves only through the driver's "advance" and "wait".
    bool virtualTime = false;
    // Commands on standard input, answers on standard output.
    bool controlStdio = false;
    std::string resourceDir;
    // Searched after the resources: the placeholder art made by the build.
    std::string artDir;
    // Searched after the art: the placeholder sounds made by the build.
    std::string soundDir;
    // Empty: the user's data folder.
    std::string dataDir;
    // "cn" or "en"; empty: the device's own language.
    std::string language;
    // Replace "ServerIP" and "ServerPort" of Config.txt when set.
    std::string serverIp;
    std::string serverPort;
    std::string recordFile;
    // Plays this recording back and checks it, instead of a session of its own.
    std::string replayFile;
    // "gl" or "software"; empty: GL in a window where it can be had, software headless.
    std::string renderer;
    bool help = false;

    // The options, or nullopt with what is wrong in `error`.
    static std::optional<ProgramOptions> parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
