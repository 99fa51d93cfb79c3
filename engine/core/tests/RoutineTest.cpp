/*
 * Tests routines, which are coroutines started on a script and resumed by the engine's frames.
 * Runner supplies one routine per kind of wait or failure, and each writes to the runner's log,
 * often with the frame number, so a test can tell in which Step it resumed. A live counter kept by
 * FrameGuard shows whether stopping, finishing or destroying really frees the coroutine frames.
 * StartRoutine runs a body up to its first suspension; everything later needs a Step.
 */
#include "engine/core/Routine.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Counts live coroutine frames through a guard local, so stopping is seen to free them.
struct FrameGuard {
    explicit FrameGuard(int& live) : live_(live) { ++live_; }
    // Runs when the coroutine frame is destroyed, whether the body finished or was stopped while
    // suspended. It writes through live_, so the counter has to outlive the frame.
    ~FrameGuard() { --live_; }
    int& live_;
};

class Runner : public Script {
public:
    // Separate from the fixture's log(), which holds engine messages; tests reach this one as
    // runner->log.
    std::vector<std::string> log;
    int live = 0;
    bool flag = false;

    Routine Waits(float seconds) {
        FrameGuard g(live);
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("after " + std::to_string(Time::FrameCount()));
    }
    Routine RealWaits(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real " + std::to_string(Time::FrameCount()));
    }
    Routine Frames(int n) {
        FrameGuard g(live);
        for (int i = 0; i < n; ++i) {
            // Waits before logging, so starting the routine logs nothing and each later frame adds
            // one line, up to n.
            co_await NextFrame();
            log.push_back("frame " + std::to_string(Time::FrameCount()));
        }
    }
    Routine Inner() {
        FrameGuard g(live);
        log.push_back("inner begin");
        co_await NextFrame();
        log.push_back("inner end");
    }
    Routine Outer() {
        FrameGuard g(live);
        log.push_back("outer begin");
        co_await Inner();
        log.push_back("outer end");
    }
    Routine Until() {
        // The predicate reads flag through this, which holds good because a routine ends with its
        // owner.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until " + std::to_string(Time::FrameCount()));
    }
    // Takes a pointer because the handle does not exist until StartRoutine returns. The first
    // NextFrame gives the caller time to store it before it is read.
    Routine StopsItself(RoutineHandle* self) {
        FrameGuard g(live);
        co_await NextFrame();
        // Stopping itself does not unwind the body: it runs on to the next co_await and is not
        // resumed from there.
        StopRoutine(*self);
        log.push_back("still running after stop");
        co_await NextFrame();
        log.push_back("never");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    Routine InnerThrows() {
        co_await NextFrame();
        throw std::runtime_error("inner broke");
    }
    Routine CatchesInner() {
        try {
            // The inner routine throws one frame later, and the exception comes out of this
            // co_await as if it were an ordinary call.
            co_await InnerThrows();
        } catch (const std::exception& ex) {
            log.push_back(std::string("caught ") + ex.what());
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("eof " + std::to_string(Time::FrameCount()));
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        log.push_back(Time::InFixedStep() ? "fixed" : "not fixed");
    }
};

class RoutineTest : public EngineTest {
protected:
    // Created active, which matters because StartRoutine refuses to run on an inactive object.
    Runner* runner = GameObject::Create("Runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, BodyRunsToFirstSuspensionInsideStartThenOnLaterFrames) {
    Step(); // frame 1
    runner->StartRoutine(runner->Waits(0.f));
    EXPECT_THAT(runner->log, ElementsAre("begin"));
    Step();
    EXPECT_THAT(runner->log, ElementsAre("begin", "after 2")) << "a wait of 0 resumes on the next frame";
}

// Each row: wait seconds, time scale, the frame the routine resumes on (60 fps virtual clock).
struct WaitCase {
    float seconds;
    float scale;
    // A negative value means the routine must not resume within the 200 frames that the test steps
    // through.
    int resumeFrame;
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, GameTimeWaitsFollowTheTimeScale) {
    const WaitCase c = GetParam();
    Time::SetTimeScale(c.scale);
    runner->StartRoutine(runner->Waits(c.seconds));
    Step(200);
    if (c.resumeFrame < 0) {
        EXPECT_THAT(runner->log, ElementsAre("begin"));
    } else {
        EXPECT_THAT(runner->log, ElementsAre("begin", "after " + std::to_string(c.resumeFrame)));
    }
}

// At scale 1, 0.5 s is 30 frames of 1/60 s. At scale 0.5 each frame adds 1/120 s, so the same wait
// takes 60. At scale 0 a wait of 1 s never ends, while a wait of 0 still resumes on frame 1.
INSTANTIATE_TEST_SUITE_P(CoreWaits, RoutineWaitTest,
                         ::testing::Values(WaitCase{0.5f, 1.f, 30}, WaitCase{1.f, 1.f, 60},
                                           WaitCase{0.5f, 0.5f, 60}, WaitCase{1.f, 0.f, -1},
                                           WaitCase{0.f, 0.f, 1}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
    Time::SetTimeScale(0.f);
    runner->StartRoutine(runner->RealWaits(0.5f));
    Step(40);
    // 0.5 s at 1/60 s per frame is 30 frames, although game time stands still.
    EXPECT_THAT(runner->log, ElementsAre("real 30"));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndResumesTheOuterWhenDone) {
    runner->StartRoutine(runner->Outer());
    EXPECT_THAT(runner->log, ElementsAre("outer begin", "inner begin"));
    Step();
    // The outer routine goes on in the same frame in which the inner one ends, with no extra frame
    // between them.
    EXPECT_THAT(runner->log, ElementsAre("outer begin", "inner begin", "inner end", "outer end"));
    EXPECT_EQ(runner->live, 0);
}

TEST_F(RoutineTest, StopByHandleAllAndFromInsideFreeTheFrames) {
    RoutineHandle a = runner->StartRoutine(runner->Frames(100));
    runner->StartRoutine(runner->Outer());
    // Frames holds one guard, and Outer with its nested Inner holds two.
    EXPECT_EQ(runner->live, 3);
    EXPECT_TRUE(a.IsRunning());
    runner->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(runner->live, 2);
    runner->StopAllRoutines();
    EXPECT_EQ(runner->live, 0) << "stopping the outer routine frees the nested one too";

    runner->log.clear();
    RoutineHandle self;
    self = runner->StartRoutine(runner->StopsItself(&self));
    // The first Step reaches the stop; the other two would log "never" if the routine were still
    // scheduled.
    Step(3);
    EXPECT_THAT(runner->log, ElementsAre("still running after stop"));
    EXPECT_EQ(runner->live, 0);
}

TEST_F(RoutineTest, HandlesBelongToTheirOwner) {
    Runner* other = GameObject::Create("Other")->AddComponent<Runner>();
    const RoutineHandle mine = runner->StartRoutine(runner->Frames(100));
    ASSERT_TRUE(mine.IsRunning());
    // The same routine id under another owner (as a stale id from another world would be).
    const RoutineHandle forged{mine.id, other->GetInstanceID()};
    // A handle matches on both routine id and owner id, so the right id under the wrong owner
    // finds nothing.
    EXPECT_FALSE(forged.IsRunning());
    other->StopRoutine(mine);
    EXPECT_TRUE(mine.IsRunning()) << "another script cannot stop a routine it does not own";
    runner->StopRoutine(forged);
    EXPECT_TRUE(mine.IsRunning());
    DestroyImmediate(&runner->gameObject());
    EXPECT_FALSE(mine.IsRunning()) << "a routine ends with its owner";
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    runner->StartRoutine(runner->Frames(100));
    runner->SetEnabled(false);
    Step();
    EXPECT_EQ(runner->log.size(), 1u) << "a disabled script's routines keep running";
    runner->SetEnabled(true);
    // Unlike disabling the script, this frees the routine at once, and activating the object later
    // does not bring it back.
    runner->gameObject().SetActive(false);
    EXPECT_EQ(runner->live, 0);
    Step();
    EXPECT_EQ(runner->log.size(), 1u);

    EXPECT_FALSE(runner->StartRoutine(runner->Frames(1))) << "refused on an inactive object";
    EXPECT_TRUE(log().Contains(LogLevel::Error, "couldn't be started"));
    // The refused routine must not leave a coroutine frame behind.
    EXPECT_EQ(runner->live, 0);

    runner->gameObject().SetActive(true);
    runner->StartRoutine(runner->Frames(100));
    EXPECT_EQ(runner->live, 1);
    DestroyImmediate(&runner->gameObject());
    Step();
}

TEST_F(RoutineTest, WaitUntilChecksOnLaterFramesOnly) {
    runner->flag = true;
    runner->StartRoutine(runner->Until());
    // The flag is already true, yet the condition is first tested on the next frame, not inside
    // StartRoutine.
    EXPECT_TRUE(runner->log.empty());
    Step();
    EXPECT_THAT(runner->log, ElementsAre("until 1"));
}

TEST_F(RoutineTest, ExceptionsAreLoggedAndNestedOnesPropagateToTheAwaiter) {
    runner->StartRoutine(runner->Throws());
    runner->StartRoutine(runner->CatchesInner());
    Step(2);
    // With no awaiter to catch it, the exception ends up in the engine log with the script type
    // and object name.
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Exception in routine of Runner on 'Runner': routine broke"));
    EXPECT_THAT(runner->log, ElementsAre("caught inner broke"));
}

TEST_F(RoutineTest, EndOfFrameAndFixedUpdateWaits) {
    runner->StartRoutine(runner->EndOfFrame());
    runner->StartRoutine(runner->Fixed());
    Step(2); // 1/60 s per frame: the first fixed step falls in frame 2
    EXPECT_THAT(runner->log, ElementsAre("eof 1", "fixed"));
}

} // namespace
} // namespace engine::testing
