/*
 * Collects input in a buffer and hands it out line by line, polling only when no whole line is
 * waiting.
 */
#include "LineReader.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include <utility>

std::optional<std::string> LineReader::next(int timeoutMs) {
    if (auto line = takeLine())
        return line;
    readAvailable(timeoutMs);
    return takeLine();
}

std::optional<std::string> LineReader::takeLine() {
    const size_t end = _buffer.find('\n');
    if (end == std::string::npos) {
        // Text without a line break is held back until the input ends, as the rest may still come.
        if (!_ended || _buffer.empty())
            return std::nullopt;
        return std::exchange(_buffer, std::string());
    }
    std::string line = _buffer.substr(0, end);
    _buffer.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void LineReader::readAvailable(int timeoutMs) {
    if (_ended)
        return;
    pollfd waiting{_fd, POLLIN, 0};
    // Covers both a timeout and an interrupted poll; the next call tries again.
    if (poll(&waiting, 1, timeoutMs) <= 0)
        return;
    char chunk[4096];
    const ssize_t got = read(_fd, chunk, sizeof chunk);
    if (got > 0) {
        _buffer.append(chunk, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        _ended = true;
    }
}
