/*
 * Converts between Unix milliseconds and calendar fields, in UTC or local time. The current time
 * comes from the engine's clock if an engine exists, otherwise from the system clock. Dates built
 * here go through FromUnixMilliseconds, and the utc flag it stores decides how ToUnixMilliseconds
 * converts back.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// Days from 1970-01-01 to y-m-d (proleptic Gregorian), after H. Hinnant.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the previous year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds towards negative infinity, so -1 ms becomes second -1 and millisecond 999, never a
    // negative millisecond.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

int64_t DateTime::UnixTimeMilliseconds() {
    if (Engine* e = Engine::Current())
        return e->clock().UnixMilliseconds();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DateTime DateTime::UtcNow() {
    return FromUnixMilliseconds(UnixTimeMilliseconds(), true);
}

DateTime DateTime::Now() {
    return FromUnixMilliseconds(UnixTimeMilliseconds(), false);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms, bool utc) {
    const int64_t secs = FloorDiv(ms, 1000);
    DateTime d;
    d.utc = utc;
    d.millisecond = static_cast<int>(ms - secs * 1000);
    std::tm tm{};
    const std::time_t t = static_cast<std::time_t>(secs);
    if (utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}

int64_t DateTime::ToUnixMilliseconds() const {
    int64_t secs = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                   hour * 3600 + minute * 60 + second;
    if (!utc) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // Lets mktime work out whether daylight saving applies on that date.
        tm.tm_isdst = -1;
        secs = static_cast<int64_t>(std::mktime(&tm));
    }
    return secs * 1000 + millisecond;
}

DateTime DateTime::AddMinutes(double minutes) const {
    // Adds elapsed time to the instant, so a local result can shift by an hour on the clock across
    // a daylight-saving change.
    return FromUnixMilliseconds(ToUnixMilliseconds() + static_cast<int64_t>(std::llround(minutes * 60000.0)),
                                utc);
}

std::string DateTime::ToIsoString() const {
    char buf[40];
    // Milliseconds are dropped, and local times carry no offset.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", year, month, day, hour, minute, second,
                  utc ? "Z" : "");
    return buf;
}

} // namespace engine
