#pragma once

#include "engine/core/Clock.h"

#include <cstdint>

namespace engine {

// A clock that moves only when told (tests and headless runs), so runs are reproducible.
// Its wall clock starts at a fixed date and moves with it.
class VirtualClock final : public Clock {
public:
    // 2024-01-01T00:00:00Z: a fixed start date keeps date-dependent logs reproducible.
    static constexpr int64_t kDefaultEpochMs = 1704067200000;

    explicit VirtualClock(int64_t epochMs = kDefaultEpochMs) : epochMs_(epochMs) {}
    double Now() override { return now_; }
    int64_t UnixMilliseconds() override { return epochMs_ + static_cast<int64_t>(now_ * 1000.0); }
    // Moves the clock forward (negative values are ignored).
    void Advance(double seconds) {
        if (seconds > 0)
            now_ += seconds;
    }
    // Sets the wall-clock date at the current reading.
    void SetUnixMilliseconds(int64_t ms) { epochMs_ = ms - static_cast<int64_t>(now_ * 1000.0); }

private:
    double now_ = 0;
    int64_t epochMs_;
};

} // namespace engine
