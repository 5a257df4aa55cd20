#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

// The X display window tests open their windows on: the one DISPLAY names, or else a
// virtual framebuffer server started for the test (on the first free display number) and
// stopped with it. While it runs, DISPLAY names it, for this process and its children.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False when no display was set and the server is not installed.
    bool available() const { return _available; }
    // Set when the server is installed but did not come up.
    const std::string& error() const { return _error; }
    // The DISPLAY value to open windows on; empty when none is available.
    const std::string& display() const { return _display; }

private:
    void start();

    bool _available = false;
    std::string _error;
    std::string _display;
    pid_t _server = -1;
};

} // namespace test_support
