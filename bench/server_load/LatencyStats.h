#pragma once

#include <chrono>
#include <string>
#include <vector>

// The latencies of one kind of request, and their percentiles.
class LatencyStats {
public:
    void add(std::chrono::steady_clock::duration latency);
    void merge(const LatencyStats& other);
    std::size_t count() const { return _millis.size(); }
    const std::vector<double>& values() const { return _millis; }
    // "n=..., p50=... ms, p99=... ms, max=... ms"
    std::string summary();

private:
    double percentile(double fraction);

    std::vector<double> _millis;
    bool _sorted = false;
};
