#pragma once

namespace server {

// One line per event on standard error; standard output carries only the "listening" line.
// Callers never pass a password, a session key or a receipt.
class Log {
public:
    static void line(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // libprotobuf's own messages come out as our lines, with the time.
    static void takeOverLibraryLogs();
};

} // namespace server
