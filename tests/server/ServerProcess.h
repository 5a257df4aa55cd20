#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// lumora-server as a child process. Construction waits for its "listening" line.
class ServerProcess {
public:
    // `logFile` receives the server's standard error.
    ServerProcess(const std::vector<std::string>& arguments, const std::string& logFile,
                  const std::string& program = LUMORA_SERVER_BINARY);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return _loginPort != 0; }
    std::uint16_t loginPort() const { return _loginPort; }
    std::uint16_t gatePort() const { return _gatePort; }
    pid_t pid() const { return _pid; }

    // SIGTERM and wait; the exit status, or -1 when it did not exit normally.
    int stop();
    // SIGKILL and wait.
    void kill();

    // Runs a one-off command of the server program; its exit status.
    static int runCommand(const std::vector<std::string>& arguments);

private:
    int waitForExit();

    pid_t _pid = -1;
    std::uint16_t _loginPort = 0;
    std::uint16_t _gatePort = 0;
};
