#pragma once

#include <cstdint>

namespace engine {

// Caps a window's frame rate at the display's refresh when vsync is not in effect (turned off, or
// ignored, as virtual displays do), so the loop does not burn a core on frames nobody sees. Vsync
// counts as in effect while most recent presents blocked for a good part of a refresh; then it
// paces the loop itself and nothing is added. Pure timing logic: the window feeds it the clock.
class FramePacer {
public:
    // Paces at `refreshHz` (60 when unknown or out of range); `vsyncRequested` says whether the
    // swap interval was set to wait for the display.
    FramePacer(double refreshHz, bool vsyncRequested);

    // Seconds to wait after a present that ended at `now` (seconds) and blocked in the swap for
    // `swapSeconds`, so that frames start one refresh apart.
    double AfterPresent(double now, double swapSeconds);
    // Whether the last presents showed vsync waiting for the display.
    bool vsyncInEffect() const;
    // Time between frames when capped (seconds).
    double interval() const { return interval_; }

private:
    static constexpr int kWindow = 16; // presents looked at to tell whether vsync holds

    double interval_;
    bool vsyncRequested_;
    uint32_t blockedBits_ = 0; // one bit per recent present: whether its swap blocked
    double frameStart_ = -1.0; // when the current frame started; negative before the first present
};

} // namespace engine
