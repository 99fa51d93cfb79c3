#include "engine/services/DeferredCalls.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace {

class DeferredCallsTest : public engine::testing::EngineTest {};

// Late in a run a float clock has too few digits for short delays: due times computed from it
// land after the frame they are owed to.
TEST_F(DeferredCallsTest, ShortDelaysArriveOnTimeLateInARun) {
    engine::DeferredCalls calls;
    Step(60 * 31); // about 31 s of run time
    struct Case {
        const char* name;
        double delay;
    };
    const Case cases[] = {{"one millisecond", 0.001}, {"one frame", 1.0 / 60.0}, {"none", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int frame = 0; frame < 120; ++frame) {
            bool ran = false;
            calls.Post(c.delay, [&] { ran = true; });
            Step();
            calls.Run(engine::Time::UnscaledTimePrecise(), engine::Time::FrameCount());
            ASSERT_TRUE(ran) << "frame " << engine::Time::FrameCount();
        }
    }
    EXPECT_EQ(calls.pending(), 0u);
}

} // namespace
