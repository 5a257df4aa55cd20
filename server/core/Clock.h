#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// The game's time: wall-clock seconds that run `scale` times faster than real time, so tests can
// fill the free-chips store, end a like cool-down or reach tomorrow in a fraction of a second.
// Days and months are those of the server's local calendar.
class Clock {
public:
    // `startUnixTime` 0 starts at the current wall-clock time.
    Clock(double scale, std::int64_t startUnixTime);

    std::int64_t now() const;
    // How long a span of game time lasts in real time.
    std::chrono::steady_clock::duration realDuration(double gameSeconds) const;

    // Days since 1970-01-01 of the local date of `unixTime`.
    std::int64_t dayOf(std::int64_t unixTime) const;
    std::int64_t today() const { return dayOf(now()); }
    // The first day of the month that `day` lies in.
    std::int64_t firstDayOfMonth(std::int64_t day) const;
    // Local midnight at the start of `day`, as unix time.
    std::int64_t startOfDay(std::int64_t day) const;

private:
    double _scale;
    std::int64_t _startUnixTime;
    std::chrono::steady_clock::time_point _startReal;
};

} // namespace server
