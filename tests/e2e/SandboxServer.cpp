/*
 * Starts the server program as a child process and learns its login port from the first line it
 * prints. The constructor blocks until that line comes or the time is up, so a test can connect as
 * soon as error() is empty. On failure the port stays 0.
 */
#include "SandboxServer.h"

#include <cstdio>

namespace e2e {

namespace {

constexpr int kStartMs = 20000;

} // namespace

SandboxServer::SandboxServer(const std::string& folder, const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args{"--login-port",   "0",
                                  "--gate-port",    "0",
                                  "--db",           folder + "/server.db",
                                  "--items",        LUMORA_RES_ROOT "/Items.txt",
                                  "--achievements", LUMORA_RES_ROOT "/Achievements.txt"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    _process = std::make_unique<ChildProcess>(ChildProcess::Launch{
        LUMORA_SERVER_PROGRAM,
        args,
        {},
        folder + "/server.log",
    });
    std::string line;
    unsigned login = 0;
    unsigned gate = 0;
    if (!_process->started() || !_process->readLine(line, kStartMs)) {
        _error = "the server did not report its ports; see " + folder + "/server.log";
        return;
    }
    // "listening login=40001 gate=40002" fills both numbers and gives 2; the upper bound keeps the
    // cast to 16 bits from cutting the port.
    if (std::sscanf(line.c_str(), "listening login=%u gate=%u", &login, &gate) != 2 || login == 0 || login > 65535) {
        _error = "unexpected first line from the server: " + line;
        return;
    }
    _loginPort = static_cast<std::uint16_t>(login);
}

void SandboxServer::stop() { _process->stop(10000); }

} // namespace e2e
