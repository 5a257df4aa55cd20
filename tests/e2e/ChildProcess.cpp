/*
 * Starts a program with fork and execve, joined to the test by one pipe for its input and one for
 * its output, and talks to it a line at a time. What is read beyond a line stays in a buffer for
 * the next readLine. The exit status is stored when wait reaps the child; stop and the destructor
 * look at it first, so a process already reaped is not signalled again.
 */
#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // An inherited variable that is also in `extra` is left out, so its name appears once,
        // with the new value.
        if (!extra.count(name))
            entries.push_back(text);
    }
    for (const auto& [name, value] : extra)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must stay alive and unchanged until execve. The closing
// null is what execve takes as the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll would take a negative time as waiting without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

ChildProcess::ChildProcess(const Launch& launch) {
    // A child that dies must fail the test that writes to it, not end the whole test program.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> argv = {launch.program};
    argv.insert(argv.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env = environmentWith(launch.environment);
    // All memory is allocated before the fork, so the child has only system calls to make before
    // execve.
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(env);

    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps the raw pipe ends out of the new program; the copies made by dup2 do not
    // carry the flag and stay open.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    const int errorFd =
        launch.errorFile.empty() ? -1 : open(launch.errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    _pid = fork();
    if (_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (errorFd >= 0)
            dup2(errorFd, STDERR_FILENO);
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
        // Reached only when execve fails. started() is still true then, and the failure shows as
        // exit status 127.
        _exit(127);
    }
    close(toChild[0]);
    // While the test held this end open, reading would never see the end of the output.
    close(fromChild[1]);
    if (errorFd >= 0)
        close(errorFd);
    _input = toChild[1];
    _output = fromChild[0];
}

ChildProcess::~ChildProcess() {
    if (_pid > 0 && _status < 0)
        stop(5000);
    closeInput();
    if (_output >= 0)
        close(_output);
}

bool ChildProcess::writeLine(const std::string& line) {
    if (_input < 0)
        return false;
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(_input, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool ChildProcess::readLine(std::string& line, int timeoutMs) {
    // One deadline covers the whole call, so output that trickles in without a line break cannot
    // prolong it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const size_t end = _buffer.find('\n');
        if (end != std::string::npos) {
            line = _buffer.substr(0, end);
            _buffer.erase(0, end + 1);
            return true;
        }
        pollfd waiting{_output, POLLIN, 0};
        if (_output < 0 || poll(&waiting, 1, remainingMs(deadline)) <= 0)
            return false;
        char chunk[4096];
        const ssize_t got = read(_output, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        _buffer.append(chunk, static_cast<size_t>(got));
    }
}

void ChildProcess::closeInput() {
    if (_input >= 0)
        close(_input);
    _input = -1;
}

int ChildProcess::wait(int timeoutMs) {
    if (_status >= 0 || _pid <= 0)
        return _status;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        int raw = 0;
        if (waitpid(_pid, &raw, WNOHANG) == _pid) {
            // For example, a child ended by SIGKILL, signal 9, gives 137.
            _status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return _status;
        }
        if (Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ChildProcess::stop(int timeoutMs) {
    if (_status >= 0 || _pid <= 0)
        return _status;
    kill(_pid, SIGTERM);
    if (wait(timeoutMs) >= 0)
        return _status;
    kill(_pid, SIGKILL);
    // The second wait has the full time again, so stop can take twice `timeoutMs`.
    return wait(timeoutMs);
}

} // namespace e2e
