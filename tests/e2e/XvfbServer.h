#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

// The X display a window test opens its client on: the one DISPLAY names, else a virtual
// framebuffer server of its own on the first free display number, stopped with it.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Empty when there is no display and the server is not installed.
    const std::string& display() const { return _display; }
    // Set when the server is installed but did not come up.
    const std::string& error() const { return _error; }

private:
    void start();

    std::string _display;
    std::string _error;
    pid_t _pid = -1;
};

} // namespace e2e
