/*
 * Supplies an X display: a non-empty DISPLAY is taken as it is, otherwise Xvfb, if found on PATH,
 * is forked and reports its number through a pipe. The parent blocks until that number has arrived
 * or reading fails. A forked child is ended and reaped by the destructor, also when no number
 * came.
 */
#include "XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// -displayfd: the server writes its display number and a line break once it takes clients.
std::string readNumber(int fd) {
    // The line break proves the number complete: "99" with a line break gives "99", while "9" and
    // then end of file gives an empty string. The 10 s limit applies to each byte.
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    char c = 0;
    while (poll(&waiting, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return c == '\n' ? number : std::string();
}

} // namespace

XvfbServer::XvfbServer() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        _display = display;
        return;
    }
    if (onPath("Xvfb")) start();
}

void XvfbServer::start() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        _error = "no pipe for the display number";
        return;
    }
    fcntl(numberPipe[0], F_SETFD, FD_CLOEXEC);
    _pid = fork();
    if (_pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(numberPipe[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // Must be closed before reading, or a child that exits early would bring no end of file and
    // the read would wait out its 10 s.
    close(numberPipe[1]);
    const std::string number = _pid > 0 ? readNumber(numberPipe[0]) : std::string();
    close(numberPipe[0]);
    if (number.empty()) {
        _error = "the virtual framebuffer server did not start";
        return;
    }
    _display = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}

} // namespace e2e
