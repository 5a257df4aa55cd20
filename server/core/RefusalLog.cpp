/*
 * Rations log lines per connection name. A refusal is formatted, then charged to its name's
 * budget: five are written, the sixth is written with a notice, and later ones only raise a count
 * that a sweep reports as it drops the budget. Sweeps run only when a refusal arrives, so a count
 * may be told late.
 */
#include "server/core/RefusalLog.h"

#include "server/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace server {

RefusalLog& RefusalLog::instance() {
    static RefusalLog log;
    return log;
}

void RefusalLog::line(const std::string& who, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    instance().write(who, text);
}

void RefusalLog::write(const std::string& who, const std::string& text) {
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastSweep >= kInterval)
        sweep(now);
    // Names that held something back stay, so their counts are still told; a dropped name starts
    // again with a full budget.
    if (_budgets.size() >= kMostTracked)
        std::erase_if(_budgets, [](const auto& entry) { return entry.second.held == 0; });
    Budget& budget = _budgets[who];
    // Both counts are zero only in an entry just made, so the interval starts at the name's first
    // refusal.
    if (budget.written == 0 && budget.held == 0)
        budget.since = now;
    if (budget.written < kLinesPerInterval) {
        ++budget.written;
        Log::line("%s: %s", who.c_str(), text.c_str());
        return;
    }
    if (budget.held++ == 0)
        Log::line("%s: %s; more refusals of this connection are counted for %lld s", who.c_str(), text.c_str(),
                  static_cast<long long>(kInterval.count()));
}

void RefusalLog::sweep(std::chrono::steady_clock::time_point now) {
    _lastSweep = now;
    for (auto entry = _budgets.begin(); entry != _budgets.end();) {
        if (now - entry->second.since < kInterval) {
            ++entry;
            continue;
        }
        summarise(entry->first, entry->second);
        entry = _budgets.erase(entry);
    }
}

// After 8 refusals held is 3 and 2 are reported.
void RefusalLog::summarise(const std::string& who, const Budget& budget) {
    // The first one held back was written with its notice.
    if (budget.held > 1)
        Log::line("%s: %zu more refusal(s) in %lld s", who.c_str(), budget.held - 1,
                  static_cast<long long>(kInterval.count()));
}

} // namespace server
