#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs frames that take `work` seconds each plus a swap of `swap` seconds, sleeping what the pacer
// asks; returns the average time per frame over the last of `frames`.
double AverageFrame(FramePacer& pacer, int frames, double work, double swap) {
    double now = 0.0, lastStart = 0.0, total = 0.0;
    int counted = 0;
    for (int i = 0; i < frames; ++i) {
        const double start = now;
        now += work + swap;
        now += pacer.AfterPresent(now, swap);
        if (i >= frames / 2) {
            total += start - lastStart;
            ++counted;
        }
        lastStart = start;
    }
    return total / counted;
}

TEST(FramePacerTest, CapsAtTheRefreshOnlyWithoutVsyncInEffect) {
    struct Case {
        const char* name;
        double refresh;
        bool vsyncRequested;
        double work, swap;
        double expectedFrame;
    } cases[] = {
        {"vsync off, fast frames: capped at 60", 60.0, false, 0.001, 0.0, 1.0 / 60.0},
        {"vsync ignored by the display: capped at 144", 144.0, true, 0.001, 0.0001, 1.0 / 144.0},
        {"unknown refresh: 60", 0.0, false, 0.001, 0.0, 1.0 / 60.0},
        {"slow frames are never slowed further", 60.0, false, 0.03, 0.0, 0.03},
        {"vsync honoured: the swap paces, nothing added", 60.0, true, 0.001, 1.0 / 60.0 - 0.001, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(c.refresh, c.vsyncRequested);
        EXPECT_NEAR(AverageFrame(pacer, 200, c.work, c.swap), c.expectedFrame, 1e-6);
    }
}

TEST(FramePacerTest, HonouredVsyncAddsNoWaitAndAStallDoesNotRush) {
    FramePacer vsync(60.0, true);
    for (int i = 0; i < 32; ++i)
        vsync.AfterPresent(i / 60.0, 0.012);
    EXPECT_TRUE(vsync.vsyncInEffect());
    EXPECT_EQ(vsync.AfterPresent(1.0, 0.012), 0.0);

    FramePacer capped(60.0, false);
    capped.AfterPresent(0.0, 0.0);
    // A half-second stall: the next frame starts at once, then frames are an interval apart again
    // (no burst of short frames to catch up).
    EXPECT_EQ(capped.AfterPresent(0.5, 0.0), 0.0);
    EXPECT_NEAR(capped.AfterPresent(0.501, 0.0), 1.0 / 60.0 - 0.001, 1e-9);
}

} // namespace
} // namespace engine
