#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A calendar date and time, in UTC or local time; read from the engine's clock so that
// headless runs see reproducible dates.
struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool utc = true;

    // Now in UTC.
    static DateTime UtcNow();
    // Now in local time.
    static DateTime Now();
    // Milliseconds since 1970-01-01 UTC.
    static int64_t UnixTimeMilliseconds();
    // The date of a Unix time in milliseconds, in UTC or local time.
    static DateTime FromUnixMilliseconds(int64_t ms, bool utc = true);
    // Back to Unix milliseconds.
    int64_t ToUnixMilliseconds() const;
    // A copy moved by `minutes`.
    DateTime AddMinutes(double minutes) const;
    // "YYYY-MM-DDTHH:MM:SS" (plus "Z" in UTC).
    std::string ToIsoString() const;
};

} // namespace engine
