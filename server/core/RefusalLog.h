#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace server {

// Refusals of a connection's input, written to the log without letting one client flood it: each
// connection gets a few lines per interval, and what it is refused beyond them is counted and told
// in one line once the interval is over. Everything runs on the server's one thread.
class RefusalLog {
public:
    static constexpr std::size_t kLinesPerInterval = 5;
    static constexpr std::chrono::seconds kInterval{10};
    // A flood of short connections is forgotten early rather than kept for a whole interval.
    static constexpr std::size_t kMostTracked = 10000;

    // `who` names the connection ("gate#12"); the line reads "<who>: <text>".
    static void line(const std::string& who, const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    struct Budget {
        std::chrono::steady_clock::time_point since;
        std::size_t written = 0;
        std::size_t held = 0;
    };

    static RefusalLog& instance();
    void write(const std::string& who, const std::string& text);
    // Tells what each finished interval held back and forgets the connections that went quiet.
    void sweep(std::chrono::steady_clock::time_point now);
    static void summarise(const std::string& who, const Budget& budget);

    std::unordered_map<std::string, Budget> _budgets;
    std::chrono::steady_clock::time_point _lastSweep;
};

} // namespace server
