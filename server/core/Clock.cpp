/*
 * Derives game time from a steady clock, so a change of the system clock after construction does
 * not shift it. Local calendar fields come from the C library, which knows the time zone. The two
 * civil-date helpers are inverses of each other and turn those fields into day numbers and back
 * without one.
 */
#include "server/core/Clock.h"

#include <cmath>
#include <ctime>

namespace server {

namespace {

// Civil-date conversions of the proleptic Gregorian calendar (days since 1970-01-01).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    year -= month <= 2;
    // Integer division truncates towards zero, so negative years are lowered by 399 first: year -1
    // falls in era -1 as its year 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Day of the March-based year: 1 March gives 2 / 5 = 0, and 1 April gives (153 + 2) / 5 = 31,
    // the length of March.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {year, month, day};
}

} // namespace

Clock::Clock(double scale, std::int64_t startUnixTime)
    : _scale(scale), _startUnixTime(startUnixTime != 0 ? startUnixTime : static_cast<std::int64_t>(std::time(nullptr))),
      _startReal(std::chrono::steady_clock::now()) {}

std::int64_t Clock::now() const {
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - _startReal;
    // At a scale of 60, 1.5 real seconds add 90 game seconds; fractions are dropped.
    return _startUnixTime + static_cast<std::int64_t>(std::floor(real.count() * _scale));
}

std::chrono::steady_clock::duration Clock::realDuration(double gameSeconds) const {
    const std::chrono::duration<double> real(gameSeconds / _scale);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(real);
}

std::int64_t Clock::dayOf(std::int64_t unixTime) const {
    const std::time_t when = static_cast<std::time_t>(unixTime);
    std::tm local{};
    localtime_r(&when, &local);
    return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::int64_t Clock::firstDayOfMonth(std::int64_t day) const {
    const CivilDate date = civilFromDays(day);
    return daysFromCivil(date.year, date.month, 1);
}

std::int64_t Clock::startOfDay(std::int64_t day) const {
    const CivilDate date = civilFromDays(day);
    std::tm local{};
    local.tm_year = static_cast<int>(date.year - 1900);
    local.tm_mon = static_cast<int>(date.month) - 1;
    local.tm_mday = static_cast<int>(date.day);
    // With -1 `mktime` works out whether daylight saving applies on that date; 0 would put
    // midnight an hour off in summer.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

} // namespace server
