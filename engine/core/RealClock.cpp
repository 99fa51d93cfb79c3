/*
 * Measures seconds since construction on the steady clock, which never runs backwards, and reads
 * Unix time from the system clock, which may be adjusted.
 */
#include "engine/core/RealClock.h"

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

int64_t RealClock::UnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace engine
