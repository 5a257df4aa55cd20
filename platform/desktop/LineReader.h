#pragma once

#include <optional>
#include <string>

// Lines from a file descriptor (the driver's standard input) without a thread: each call
// waits at most the given time, so the caller can keep running frames meanwhile.
class LineReader {
public:
    explicit LineReader(int fd) : _fd(fd) {}

    // The next whole line without its line break; nullopt when none came in time. At the end
    // of the input a last line without a break still counts.
    std::optional<std::string> next(int timeoutMs);
    // The input has ended and every line has been taken.
    bool finished() const { return _ended && _buffer.empty(); }

private:
    std::optional<std::string> takeLine();
    void readAvailable(int timeoutMs);

    int _fd;
    std::string _buffer;
    bool _ended = false;
};
