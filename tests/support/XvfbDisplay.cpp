#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace test_support {

namespace {

bool isOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// The server writes its display number, then a newline, once it accepts clients; a server
// that fails closes the pipe at once. On a loaded machine starting can take long, so only a
// server that neither starts nor fails for two minutes counts as not started.
std::string readDisplayNumber(int fd) {
    constexpr int kStartLimitMs = 120000;
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    char c = 0;
    while (poll(&waiting, 1, kStartLimitMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return c == '\n' ? number : std::string();
}

} // namespace

XvfbDisplay::XvfbDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        _available = true;
        _display = display;
        return;
    }
    if (!isOnPath("Xvfb"))
        return;
    _available = true;
    start();
}

void XvfbDisplay::start() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        _error = "no pipe for the display number";
        return;
    }
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    _server = fork();
    if (_server == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    const std::string number = _server > 0 ? readDisplayNumber(pipeFds[0]) : std::string();
    close(pipeFds[0]);
    if (number.empty()) {
        _error = "the virtual display server did not start";
        return;
    }
    _display = ":" + number;
    setenv("DISPLAY", _display.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (_server <= 0)
        return;
    kill(_server, SIGTERM);
    waitpid(_server, nullptr, 0);
    unsetenv("DISPLAY");
}

} // namespace test_support
