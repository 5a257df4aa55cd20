/*
 * Starts the server with posix_spawn and learns its two ports from the first line it writes to a
 * pipe on its standard output. The object then owns the child's pid: stop and kill send a signal
 * and reap the child through waitForExit, and the destructor stops a child that is still held.
 * runCommand stands apart from this and runs a short command to its end with the output thrown
 * away.
 */
#include "ServerProcess.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 20000;

// The pointers borrow the characters of the strings passed in, so those strings must outlive the
// spawn call; the list ends with the null that exec expects.
std::vector<char*> argv(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The first line the child writes, or the empty text when it writes none in time.
std::string readFirstLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        // Short waits of 100 ms let the loop look at the deadline again while the child is silent.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char c = 0;
        // End of file lands here too, as when the child exits early; an unfinished line is
        // dropped.
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return "";
}

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::string& logFile,
                             const std::string& program) {
    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> args = argv(program, arguments);
    const int spawned = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a child that dies gives end of file at once
    // instead of a wait for the full timeout.
    close(out[1]);
    if (spawned != 0) {
        _pid = -1;
        close(out[0]);
        return;
    }
    const std::string line = readFirstLine(out[0]);
    // The pipe stays open in the child; nothing else is written to it.
    close(out[0]);
    unsigned login = 0;
    unsigned gate = 0;
    // Unless both numbers are read the ports stay 0 and started() is false, but the pid is kept so
    // that the destructor still ends the child.
    if (std::sscanf(line.c_str(), "listening login=%u gate=%u", &login, &gate) == 2) {
        _loginPort = static_cast<std::uint16_t>(login);
        _gatePort = static_cast<std::uint16_t>(gate);
    }
}

ServerProcess::~ServerProcess() {
    if (_pid > 0)
        stop();
}

int ServerProcess::waitForExit() {
    int status = 0;
    // A signal can interrupt waitpid, so the call is repeated.
    while (waitpid(_pid, &status, 0) < 0) {}
    // The pid is free for reuse once reaped; clearing it keeps a later stop, kill or destructor
    // from signalling another process.
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ServerProcess::stop() {
    if (_pid <= 0)
        return -1;
    ::kill(_pid, SIGTERM);
    return waitForExit();
}

void ServerProcess::kill() {
    if (_pid <= 0)
        return;
    ::kill(_pid, SIGKILL);
    waitForExit();
}

int ServerProcess::runCommand(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string program = LUMORA_SERVER_BINARY;
    std::vector<char*> args = argv(program, arguments);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
