// Mistakes in setting the programs up: each ends in one line that names what is wrong, and in
// a failing exit status where the program cannot go on.

#include "ChildProcess.h"
#include "TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// Replaces the whole of one line of a file, counted from 1.
void replaceLine(const fs::path& file, int number, const std::string& line) {
    std::istringstream in(readAll(file.string()));
    std::string out;
    int at = 0;
    for (std::string each; std::getline(in, each);)
        out += (++at == number ? line : each) + "\n";
    writeFile(file, out);
}

struct Case {
    const char* name;
    // Spoils the copy of the resource folder; the arguments name that copy as "{res}".
    std::function<void(const fs::path& res)> spoil;
    std::vector<std::string> args;
    std::string line;
    int status;
    bool server = false;
    // Commands sent before "quit"; none for a program that is not driven.
    std::vector<std::string> commands = {R"({"cmd":"advance","seconds":4.5})"};
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class BadSetUp : public ::testing::TestWithParam<Case> {
protected:
    test_support::TemporaryFolder folder{"lumora-bad-setup"};
};

std::string substituted(std::string arg, const std::string& res) {
    if (const auto at = arg.find("{res}"); at != std::string::npos)
        arg.replace(at, 5, res);
    return arg;
}

TEST_P(BadSetUp, SaysWhatIsWrongInOneLine) {
    const Case& c = GetParam();
    const fs::path res = folder / "res";
    fs::copy(LUMORA_RES_ROOT, res, fs::copy_options::recursive);
    if (c.spoil)
        c.spoil(res);
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(substituted(arg, res.string()));
    if (!c.server)
        args.insert(args.end(), {"--data-dir", folder / "data", "--art", LUMORA_ART_ROOT, "--server-port", "1"});
    const std::string errors = folder / "stderr.txt";
    ChildProcess program({c.server ? LUMORA_SERVER_PROGRAM : LUMORA_CLIENT_PROGRAM,
                          args,
                          {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                          errors});
    ASSERT_TRUE(program.started());

    std::string output, line;
    for (const std::string& command : c.commands) {
        if (!program.writeLine(command) || !program.readLine(line, 30000))
            break;
    }
    int status = -1;
    if (c.commands.empty()) {
        // Not driven: it ends by itself, or runs until stopped once it has spoken. A loaded machine
        // may take seconds to start a sanitized program, so the wait is long; a passing case ends it early.
        for (int i = 0; i < 600 && readAll(errors).find(c.line) == std::string::npos && program.wait(50) < 0; ++i) {}
        // One that ends by itself does so just after its line; stopping it then could change its status.
        status = program.wait(c.status != 0 ? 20000 : 500);
        if (status < 0)
            status = program.stop(10000);
    } else {
        program.writeLine(R"({"cmd":"quit"})");
        status = program.wait(20000);
    }
    while (program.readLine(line, 2000))
        output += line + "\n";
    const std::string said = readAll(errors) + output;
    EXPECT_THAT(said, HasSubstr(c.line));
    EXPECT_EQ(status, c.status) << said;
    EXPECT_THAT(said, ::testing::Not(HasSubstr("Traceback")));
}

const std::vector<std::string> kDriven = {"--headless", "--virtual-time", "--control", "stdio", "--res", "{res}"};

std::vector<std::string> driven(std::vector<std::string> more = {}) {
    std::vector<std::string> args = kDriven;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, BadSetUp,
    ::testing::Values(
        Case{"Help", nullptr, {"--help"}, "usage: lumora", 0, false, {}},
        Case{"MissingResources",
             nullptr,
             {"--headless", "--control", "stdio", "--res", "{res}/nowhere"},
             "/nowhere does not exist",
             1},
        Case{"EmptyResources",
             [](const fs::path& res) {
                 fs::remove_all(res);
                 fs::create_directory(res);
             },
             driven(), " is empty", 1},
        Case{"MissingStrings", [](const fs::path& res) { fs::remove(res / "Strings.txt"); }, driven(),
             "lumora: Strings.txt is missing in ", 1},
        Case{"DamagedStrings", [](const fs::path& res) { replaceLine(res / "Strings.txt", 5, "login_broken\tBroken"); },
             driven(), "lumora: Strings.txt:5: 2 of the header's 3 tab-separated cells", 0},
        Case{"MissingConfig", [](const fs::path& res) { fs::remove(res / "Config.txt"); }, driven(),
             "lumora: Config.txt is missing in ", 1},
        Case{"DamagedConfig", [](const fs::path& res) { replaceLine(res / "Config.txt", 2, "ServerPort = 70001"); },
             driven(), "lumora: Config.txt:2: ServerPort \"70001\" is not a port from 1 to 65535", 0},
        Case{"MisspeltConfigKey", [](const fs::path& res) { replaceLine(res / "Config.txt", 1, "ServerIp ws://a"); },
             driven(), "lumora: Config.txt:1: unknown key \"ServerIp\"", 0},
        Case{"ServerDown", nullptr, driven(), "lumora: cannot connect to ws://127.0.0.1:1:", 0},
        Case{"NoDisplayAndNoControl", nullptr, {"--res", "{res}"}, "lumora: running headless", 0, false, {}},
        Case{"ServerWithoutItems",
             nullptr,
             {"--items", "{res}/NoItems.txt", "--login-port", "0", "--gate-port", "0", "--db", "{res}/server.db"},
             "lumora-server: cannot read the gift catalogue ",
             1,
             true,
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
