#include "engine/render/FramePacer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

FramePacer::FramePacer(double refreshHz, bool vsyncRequested)
    : interval_(1.0 /
                (std::isfinite(refreshHz) && refreshHz >= 20.0 && refreshHz <= 1000.0 ? refreshHz : 60.0)),
      vsyncRequested_(vsyncRequested) {}

bool FramePacer::vsyncInEffect() const {
    return vsyncRequested_ && std::popcount(blockedBits_) * 2 > kWindow;
}

double FramePacer::AfterPresent(double now, double swapSeconds) {
    // A swap that waits for the display blocks for a good part of a refresh now and then.
    const bool blocked = swapSeconds >= 0.25 * interval_;
    blockedBits_ = ((blockedBits_ << 1) | (blocked ? 1u : 0u)) & ((1u << kWindow) - 1u);
    if (vsyncInEffect() || frameStart_ < 0.0) {
        frameStart_ = now;
        return 0.0;
    }
    // The next frame starts one interval after this one did, or at once when this one ran late
    // (no burst of short frames to catch up).
    const double wait = std::max(0.0, frameStart_ + interval_ - now);
    frameStart_ = now + wait;
    return wait;
}

} // namespace engine
