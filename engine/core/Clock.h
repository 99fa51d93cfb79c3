#pragma once

#include <cstdint>

namespace engine {

// The one source of time of an engine: a monotonic reading and the wall-clock date.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never decreases.
    virtual double Now() = 0;
    // Wall-clock time in milliseconds since 1970-01-01 UTC.
    virtual int64_t UnixMilliseconds() = 0;
};

} // namespace engine
