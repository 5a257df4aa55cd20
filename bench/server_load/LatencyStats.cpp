/*
 * Collects latencies in milliseconds and sorts them only when a percentile is wanted, which an add
 * or a merge makes necessary again.
 */
#include "LatencyStats.h"

#include <algorithm>
#include <cstdio>

void LatencyStats::add(std::chrono::steady_clock::duration latency) {
    _millis.push_back(std::chrono::duration<double, std::milli>(latency).count());
    _sorted = false;
}

void LatencyStats::merge(const LatencyStats& other) {
    _millis.insert(_millis.end(), other._millis.begin(), other._millis.end());
    _sorted = false;
}

double LatencyStats::percentile(double fraction) {
    if (_millis.empty())
        return 0;
    if (!_sorted) {
        std::sort(_millis.begin(), _millis.end());
        _sorted = true;
    }
    // Rounds to the nearest rank: with 10 values, 0.5 gives 5.0, the sixth smallest, and 0.99
    // gives 9.41, cut to index 9, the largest.
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(_millis.size() - 1) + 0.5);
    return _millis[std::min(at, _millis.size() - 1)];
}

std::string LatencyStats::summary() {
    char text[160];
    std::snprintf(text, sizeof text, "n=%zu p50=%.2f ms p99=%.2f ms max=%.2f ms", count(), percentile(0.5),
                  percentile(0.99), percentile(1.0));
    return text;
}
