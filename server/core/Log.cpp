/*
 * Writes each message with a local time stamp in one call, and sends protobuf's messages the same
 * way.
 */
#include "server/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include <google/protobuf/stubs/logging.h>

namespace server {

void Log::line(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut at 1023 characters, leaving room for the terminating zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s %s\n", stamp, text);
}

void Log::takeOverLibraryLogs() {
    google::protobuf::SetLogHandler(
        [](google::protobuf::LogLevel, const char* file, int line, const std::string& message) {
            // The text goes in as an argument, so a percent sign in it is not read as a format.
            Log::line("libprotobuf: %s (%s:%d)", message.c_str(), file, line);
        });
}

} // namespace server
