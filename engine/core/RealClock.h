#pragma once

#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

// The system's steady clock and wall clock (windowed runs).
class RealClock final : public Clock {
public:
    RealClock();
    double Now() override;
    int64_t UnixMilliseconds() override;

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace engine
