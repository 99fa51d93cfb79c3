/*
 * Steps an engine frame by frame and checks how game time, fixed steps, timed calls and frame
 * hooks follow from it. Scripts and systems write what happened into a counter, a list of
 * "name@frame" entries or the shared Order() list, which the tests compare with expected values.
 * Order() is static and outlives a single test, so a test that reads it clears it first. The time
 * cap tests build their own Engine instead of using the fixture's.
 */
#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "engine/testing/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Counts fixed steps and checks inside each one that DeltaTime reads the 0.02 s step, not the
// scaled or capped frame time.
class StepCounter : public Script {
public:
    void FixedUpdate() override {
        ++fixed;
        EXPECT_TRUE(Time::InFixedStep());
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    }
    int fixed = 0;
};

// Each row: time scale, frames run at 60 fps, fixed steps expected, game time expected.
struct ScaleCase {
    float scale;
    int frames;
    int fixedSteps;
    double gameTime;
};

// EngineTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TimeScaleTest : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, ScaledTimeDrivesFixedStepsAndGameTime) {
    const ScaleCase c = GetParam();
    auto* counter = GameObject::Create()->AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    Step(c.frames);
    EXPECT_EQ(counter->fixed, c.fixedSteps);
    EXPECT_NEAR(Time::TimeSinceStartPrecise(), c.gameTime, 1e-6);
    // Unscaled time ignores the scale: 120 frames at scale 0.5 give 2.0 s here but 1.0 s of game
    // time.
    EXPECT_NEAR(Time::UnscaledTime(), c.frames / 60.0, 1e-5);
    EXPECT_NEAR(Time::DeltaTime(), c.scale / 60.f, 1e-6);
    EXPECT_EQ(Time::FrameCount(), c.frames);
}

// The moving rows all reach one second of game time: 120 / 60 * 0.5 = 1.0 s, and 1.0 / 0.02 = 50
// fixed steps. At scale 0 frames still count, but no fixed step runs.
INSTANTIATE_TEST_SUITE_P(CoreTimeScales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.f, 60, 50, 1.0}, ScaleCase{0.f, 60, 0, 0.0},
                                           ScaleCase{0.5f, 120, 50, 1.0}, ScaleCase{2.f, 30, 50, 1.0}),
                         [](const auto& p) {
                             // A test name may hold only letters, digits and underscores, so 0.5
                             // becomes "scale5" and 2 becomes "scale20". Names must stay unique: a
                             // new scale of 0.55 would clash with 0.5.
                             return "scale" + std::to_string(static_cast<int>(p.param.scale * 10));
                         });

TEST(TimeCapTest, LongFramesAreCappedAndRealTimeIsNot) {
    ScopedLogCapture capture;
    EngineOptions o;
    o.frameDelta = 2.0; // a two-second hitch
    Engine e(o);
    auto* counter = GameObject::Create()->AddComponent<StepCounter>();
    e.Step();
    const int first = counter->fixed;
    e.Step();
    // 0.3333 / 0.02 is about 16.7, so a frame runs at most 17 steps, counting any remainder
    // carried over. Without the cap, 2 s would ask for 100.
    EXPECT_LE(first, 17);
    EXPECT_LE(counter->fixed - first, 17) << "at most 0.3333 s worth of fixed steps per frame";
    EXPECT_NEAR(Time::DeltaTime(), 0.3333f, 1e-5);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.f, 1e-5);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 4.f, 1e-5);
}

TEST(TimeCapTest, BadTimeScaleIsRefused) {
    ScopedLogCapture capture;
    Engine e;
    Time::SetTimeScale(0.5f);
    // The value set before must survive the refusal, which is why the test starts from 0.5 and not
    // from the default.
    Time::SetTimeScale(-1.f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "time scale"));
}

class Caller : public Script {
public:
    std::vector<std::string> calls;
    // Appends the frame number, so one comparison checks both the order of calls and the frame
    // each ran in.
    void Record(const std::string& what) { calls.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

class InvokeTest : public EngineTest {
protected:
    Caller* caller = GameObject::Create("Caller")->AddComponent<Caller>();
};

TEST_F(InvokeTest, OnceRepeatingCancelAndQuery) {
    caller->Invoke("Activate", 0.5f, [this] { caller->Record("once"); });
    caller->InvokeRepeating("Shoot", 0.25f, 0.25f, [this] { caller->Record("shoot"); });
    EXPECT_TRUE(caller->IsInvoking("Activate"));
    EXPECT_TRUE(caller->IsInvoking());
    // At 60 fps 0.25 s is frame 15 and 0.5 s is frame 30, where both calls fall due. Frame 31 adds
    // one frame of slack, well before the next shot at frame 45.
    Step(31);
    EXPECT_FALSE(caller->IsInvoking("Activate"));
    caller->CancelInvoke("Shoot");
    EXPECT_FALSE(caller->IsInvoking());
    // Runs past frames 45, 60 and later, where a repeat that was not cancelled would add entries.
    Step(60);
    EXPECT_THAT(caller->calls, ElementsAre("shoot@15", "once@30", "shoot@30"));
}

TEST_F(InvokeTest, ZeroDelayRunsNextFrameAndScaleZeroHolds) {
    caller->Invoke("Now", 0.f, [this] { caller->Record("now"); });
    EXPECT_TRUE(caller->calls.empty()) << "never inside the call";
    Step();
    EXPECT_THAT(caller->calls, ElementsAre("now@1"));
    // With game time frozen, the 0.1 s delay never passes, however many frames run.
    Time::SetTimeScale(0.f);
    caller->Invoke("Later", 0.1f, [this] { caller->Record("later"); });
    Step(60);
    EXPECT_EQ(caller->calls.size(), 1u);
}

TEST_F(InvokeTest, InvokesSurviveDeactivationAndEndWithDestruction) {
    caller->InvokeRepeating("Tick", 0.1f, 0.1f, [this] { caller->Record("tick"); });
    caller->gameObject().SetActive(false);
    // 0.1 s is frame 6 and the second tick would be frame 12, so seven frames hold exactly one
    // call.
    Step(7);
    EXPECT_EQ(caller->calls.size(), 1u) << "timed calls keep going on inactive objects";
    caller->gameObject().SetActive(true);
    // The script goes with its object, so caller must not be used from here on. The steps below
    // would run the lambda, which does use it, if the repeat outlived the script.
    DestroyImmediate(&caller->gameObject());
    Step(30);
}

TEST_F(InvokeTest, NonPositiveRepeatRateIsRefused) {
    caller->InvokeRepeating("Spin", 0.f, 0.f, [this] { caller->Record("spin"); });
    EXPECT_FALSE(caller->IsInvoking("Spin"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "repeat rate must be positive"));
}

// Frame order as systems and scripts see it.
std::vector<std::string>& Order() {
    static std::vector<std::string> v;
    return v;
}

class OrderSystem : public EngineSystem {
public:
    void FixedStep(float) override { Order().push_back("FixedStep"); }
    void PostFixedStep() override { Order().push_back("PostFixedStep"); }
    void PreUpdate() override { Order().push_back("PreUpdate"); }
    void PostLateUpdate() override { Order().push_back("PostLateUpdate"); }
    void EndFrame() override { Order().push_back("EndFrame"); }
};

// Logs its callbacks and starts two routines and a zero-delay call in Start, so that all three
// first show up in the frame after it.
class OrderScript : public Script {
public:
    void Start() override {
        Order().push_back("Start");
        StartRoutine(Loop());
        StartRoutine(Eof());
        Invoke("inv", 0.f, [] { Order().push_back("Invoke"); });
    }
    void FixedUpdate() override { Order().push_back("FixedUpdate"); }
    void Update() override { Order().push_back("Update"); }
    void LateUpdate() override { Order().push_back("LateUpdate"); }
    void OnDestroy() override { Order().push_back("OnDestroy"); }
    Routine Loop() {
        for (;;) {
            // The wait gives control back on each pass; the loop has no exit of its own and ends
            // with its object.
            co_await NextFrame();
            Order().push_back("Routine");
        }
    }
    Routine Eof() {
        co_await NextFrame();
        co_await WaitForEndOfFrame();
        Order().push_back("EndOfFrame");
        // Destroy is deferred, so OnDestroy is logged after "EndOfFrame" but still before the
        // systems' EndFrame.
        Destroy(&gameObject());
    }
};

TEST_F(InvokeTest, FrameOrder) {
    Order().clear();
    engine().AddSystem(std::make_unique<OrderSystem>());
    EXPECT_NE(engine().GetSystem<OrderSystem>(), nullptr);
    GameObject::Create()->AddComponent<OrderScript>();
    Step(); // frame 1: no fixed step yet (1/60 < 0.02)
    // Drops frame 1, including Start. Frame 2 brings game time to 0.033 s, enough for exactly one
    // 0.02 s fixed step.
    Order().clear();
    Step();
    EXPECT_THAT(Order(),
                ElementsAre("FixedStep", "FixedUpdate", "PostFixedStep", "PreUpdate", "Update", "Routine",
                            "Invoke", "LateUpdate", "PostLateUpdate", "EndOfFrame", "OnDestroy", "EndFrame"));
}

// A system may install another from inside its own hook; the new one joins the same frame's later hooks.
class InstallingSystem : public EngineSystem {
public:
    void PreUpdate() override {
        // The check keeps later frames from adding a second OrderSystem.
        if (Engine::Current()->GetSystem<OrderSystem>() == nullptr)
            Engine::Current()->AddSystem(std::make_unique<OrderSystem>());
    }
};

TEST_F(InvokeTest, SystemAddedDuringAHookJoinsTheSameFrame) {
    Order().clear();
    engine().AddSystem(std::make_unique<InstallingSystem>());
    Step();
    EXPECT_THAT(Order(), ElementsAre("PreUpdate", "PostLateUpdate", "EndFrame"));
}

} // namespace
} // namespace engine::testing
