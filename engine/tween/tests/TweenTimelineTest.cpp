/*
 * Checks tweens and sequences by stepping a TweenManager by hand and comparing the animated
 * values, the recorded callback names and the captured log with results worked out in advance.
 * Tweens come from FloatTo and LinearTo or straight from the manager, and callbacks made by Note
 * append to the shared events list. A new tween's duration counts from the update after the one
 * that starts it, so tests normally spend one update on starting, often through StartAndRun,
 * before Run advances the clocks in fixed steps.
 */
#include "engine/core/ScopedLogCapture.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Events = std::vector<std::string>;

// A manager driven by hand with a fixed step (0.125 s is exact in binary, so times add up).
class TweenTimeline : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    // The getter and setter keep the raw pointer, so the target must outlive the tween. A null
    // `into` animates the fixture's own value.
    Tween FloatTo(float end, float duration, float* into = nullptr) {
        float* v = into ? into : &value;
        return manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
    }
    Tween LinearTo(float* into, float end, float duration) {
        return FloatTo(end, duration, into).SetEase(Ease::Linear);
    }
    // One update on both clocks.
    void Update(float dt = kStep) { manager.Update(dt, dt); }
    // The first update only starts new tweens; then `seconds` of steps.
    void StartAndRun(float seconds) {
        // A zero step starts the tweens without using up time, so `seconds` is exactly the time
        // they play.
        Update(0.f);
        Run(seconds);
    }
    void Run(float seconds) {
        // The small margin stops a rounding error from adding a step. A time that is not a
        // multiple of kStep is rounded up: 0.3 s would take three steps, 0.375 s.
        for (float t = 0.f; t < seconds - 1e-6f; t += kStep)
            Update();
    }
    // The callback holds the fixture pointer and its own copy of the text, so it may fire many
    // times but not after the fixture is gone.
    std::function<void()> Note(std::string what) {
        return [this, what = std::move(what)] { events.push_back(what); };
    }

    // Declared before the manager, so it is built first and destroyed after it.
    ScopedLogCapture log;
    TweenManager manager;
    float value = 0.f;
    Events events;
};

// Linear from 2 to 4 over 1 s gives 3 at the halfway mark. A finished tween is dropped by the
// manager, yet its handle still reports IsComplete.
TEST_F(TweenTimeline, PlaysFromTheStartValueToTheEndThenDies) {
    value = 2.f;
    Tween t = FloatTo(4.f, 1.f).SetEase(Ease::Linear);
    Update(); // start only: the duration counts from the next update
    EXPECT_FLOAT_EQ(value, 2.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 3.f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 4.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

// At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
TEST_F(TweenTimeline, NamelessEaseIsTheDefault) {
    FloatTo(1.f, 1.f);
    StartAndRun(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f); // OutQuad
}

// The start value is read when the delay ends, not when the tween is made. Going from 10 to 1,
// half of the 1 s duration gives 10 - 4.5 = 5.5.
TEST_F(TweenTimeline, DelayHoldsAndStartValueIsTakenWhenItEnds) {
    LinearTo(&value, 1.f, 1.f).SetDelay(0.5f).OnStart(Note("start"));
    StartAndRun(0.25f);
    EXPECT_TRUE(events.empty());
    value = 10.f; // changed during the delay: the tween starts from here
    Run(0.25f);
    EXPECT_EQ(events, Events{"start"});
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 5.5f);
}

// One row of the loop table. Sample times must rise, because the test runs only the difference
// from the sample before.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<float, float>> samples; // time since start, expected value
    bool activeAfter;
};

class TweenLoops : public TweenTimeline, public ::testing::WithParamInterface<LoopCase> {};

// Yoyo plays odd cycles backwards, so 1.25 s is a quarter of the way back, at 0.75. Incremental
// starts each cycle where the last one ended, so 1.5 s gives 1.5. An endless Restart at 10.25 s is
// 0.25 into its eleventh cycle and stays active.
TEST_P(TweenLoops, ValuesAlongTheCycles) {
    const LoopCase& c = GetParam();
    Tween t = LinearTo(&value, 1.f, 1.f).SetLoops(c.loops, c.type);
    Update(0.f);
    float now = 0.f;
    for (const auto& [time, expected] : c.samples) {
        Run(time - now);
        now = time;
        EXPECT_NEAR(value, expected, 1e-5f) << "at " << time;
    }
    EXPECT_EQ(t.IsActive(), c.activeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, 2, {{0.5f, 0.5f}, {1.5f, 0.5f}, {2.f, 1.f}}, false},
        LoopCase{
            "Yoyo", LoopType::Yoyo, 2, {{0.5f, 0.5f}, {1.25f, 0.75f}, {1.75f, 0.25f}, {2.f, 0.f}}, false},
        LoopCase{"Incremental",
                 LoopType::Incremental,
                 3,
                 {{0.5f, 0.5f}, {1.5f, 1.5f}, {2.5f, 2.5f}, {3.f, 3.f}},
                 false},
        LoopCase{"Endless", LoopType::Restart, -1, {{10.25f, 0.25f}}, true},
        LoopCase{"EndlessYoyo", LoopType::Yoyo, -1, {{3.25f, 0.75f}}, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Each 0.25 s cycle takes two steps, so five updates are made, counting the starting one. The list
// fixes the order between kinds of callback: at the end the last step comes before complete, and
// complete before kill.
TEST_F(TweenTimeline, CallbacksFireInOrder) {
    FloatTo(1.f, 0.25f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    StartAndRun(0.5f);
    EXPECT_EQ(events, (Events{"start", "update", "update", "step", "update", "update", "update", "step",
                              "complete", "kill"}));
}

// A plain kill leaves the value at 0.5 and raises only the kill callback. Kill(true) and Complete
// both write the end value and raise complete before kill.
TEST_F(TweenTimeline, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float value;
        Events events;
    };
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, 0.5f, {"kill"}},
        {"KillCompleting", [](Tween& t) { t.Kill(true); }, 1.f, {"complete", "kill"}},
        {"Complete", [](Tween& t) { t.Complete(); }, 1.f, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the value and the events of the case before must be
        // cleared before the next tween reads its start value.
        value = 0.f;
        events.clear();
        Tween t = LinearTo(&value, 1.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
        StartAndRun(0.5f);
        c.stop(t);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(t.IsActive());
        // Dead handles ignore everything, copies included.
        Tween copy = t;
        copy.Kill(true);
        t.Complete();
        copy.Restart().Pause().Play().SetEase(Ease::InBack);
        // Running on shows that Restart and Play did not revive the tween: a live one would move
        // the value or add events.
        Run(1.f);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(events, c.events);
    }
}

// An endless tween has no last cycle to jump to, so completing it at 2.5 s finishes the third
// cycle at 1. The loop count reads 0 afterwards although two cycles had passed.
TEST_F(TweenTimeline, CompletingAnEndlessTweenEndsItsCurrentCycle) {
    Tween t = LinearTo(&value, 1.f, 1.f).SetLoops(-1).OnComplete(Note("complete"));
    StartAndRun(2.5f);
    t.Complete();
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_EQ(events, Events{"complete"});
    EXPECT_EQ(t.CompletedLoops(), 0); // dead handle
    EXPECT_FALSE(t.IsActive());
}

// Default-made handles belong to no manager. Their setters still chain, the queries answer false
// or zero, and the callbacks handed to them never fire.
TEST_F(TweenTimeline, EmptyHandlesAreHarmless) {
    Tween t;
    t.SetDelay(1.f).SetLoops(3).OnComplete(Note("x")).Kill(true);
    t.Complete();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.f);
    Sequence s;
    s.Append(t).AppendInterval(1.f).AppendCallback(Note("x"));
    EXPECT_TRUE(events.empty());
}

// With the value at 5 and an end of 2, SetRelative plays 5 to 7. From jumps to 2 at once and plays
// back to 5, and From(true) jumps to 5 + 2 = 7 and plays back to 5.
TEST_F(TweenTimeline, RelativeAndFromEnds) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> setup;
        float atOnce; // right after setup, before any update
        float atEnd;
    };
    const Case cases[] = {
        {"Relative", [](Tween& t) { t.SetRelative(); }, 5.f, 7.f},
        {"From", [](Tween& t) { t.From(); }, 2.f, 5.f},
        {"FromRelative", [](Tween& t) { t.From(true); }, 7.f, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 5.f;
        Tween t = LinearTo(&value, 2.f, 1.f);
        c.setup(t);
        EXPECT_FLOAT_EQ(value, c.atOnce);
        StartAndRun(1.f);
        EXPECT_FLOAT_EQ(value, c.atEnd);
    }
}

// From has to come before the first update. Later it only logs a warning, and the tween still
// plays forward to 1.
TEST_F(TweenTimeline, FromAfterTheStartIsRefused) {
    Tween t = LinearTo(&value, 1.f, 1.f);
    Update(0.f);
    t.From();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "From"));
    Run(1.f);
    EXPECT_FLOAT_EQ(value, 1.f);
}

// A paused tween is active but not playing. The second spent paused is not caught up: 0.25 s
// before and 0.25 s after give 0.5.
TEST_F(TweenTimeline, PauseHoldsAndPlayResumes) {
    Tween t = LinearTo(&value, 1.f, 1.f);
    StartAndRun(0.25f);
    t.Pause();
    Run(1.f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// The tween needs 0.25 + 0.5 s, so it is complete after 1 s but kept alive. Restart writes the
// start value at once.
TEST_F(TweenTimeline, WithoutAutoKillACompleteTweenCanRestart) {
    Tween t = LinearTo(&value, 1.f, 0.5f).SetAutoKill(false).SetDelay(0.25f);
    StartAndRun(1.f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_FALSE(t.IsComplete());
    // Two steps go to the delay and two to the 0.5 s tween, which leaves it halfway. Unlike a new
    // tween, a restarted one needs no separate starting update.
    Run(0.5f); // the delay plays again
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// With no duration to wait for, the update that starts the tween also writes its end value and
// completes it.
TEST_F(TweenTimeline, ZeroDurationAppliesOnTheFirstUpdate) {
    LinearTo(&value, 3.f, 0.f).OnComplete(Note("complete"));
    Update();
    EXPECT_FLOAT_EQ(value, 3.f);
    EXPECT_EQ(events, Events{"complete"});
}

// The update callback throws each time it is called, yet the end value is still written and
// OnComplete still fires.
TEST_F(TweenTimeline, ThrowingCallbacksAreLoggedAndTheTweenGoesOn) {
    LinearTo(&value, 1.f, 0.5f)
        .OnUpdate([] { throw std::runtime_error("boom"); })
        .OnComplete(Note("complete"));
    StartAndRun(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_EQ(events, Events{"complete"});
}

// The failing tween is made first, so the second one reaching its end shows that the exception did
// not cut the manager's update short.
TEST_F(TweenTimeline, ThrowingSetterIsLoggedAndOtherTweensRun) {
    int calls = 0;
    manager.To<float>([] { return 0.f; }, [&](float) { ++calls, throw std::runtime_error("bad setter"); },
                      1.f, 1.f);
    float other = 0.f;
    LinearTo(&other, 1.f, 0.5f);
    StartAndRun(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad setter"));
    EXPECT_GT(calls, 1); // it keeps trying
    EXPECT_FLOAT_EQ(other, 1.f);
}

// If the new tween had to wait one more update to start, only 0.375 s of the next 0.5 s would
// count and the value would be 1.875 instead of 2.5.
TEST_F(TweenTimeline, TweensMadeInACallbackStartInTheSameUpdate) {
    float second = 0.f;
    LinearTo(&value, 1.f, 0.25f).OnComplete([&] {
        LinearTo(&second, 5.f, 1.f).OnStart(Note("second starts")).SetRelative();
    });
    StartAndRun(0.25f);
    EXPECT_EQ(events, Events{"second starts"});
    Run(0.5f);
    EXPECT_FLOAT_EQ(second, 2.5f);
}

// At a quarter of the time the cubic gives 0.25^3 = 0.015625. The curve with flat ends gives 3t^2
// - 2t^3 = 0.15625. An empty curve falls back to linear, 0.25, with a warning.
TEST_F(TweenTimeline, CustomEases) {
    FloatTo(1.f, 1.f).SetEase([](float t) { return t * t * t; });
    float curved = 0.f;
    FloatTo(1.f, 1.f, &curved).SetEase(EaseCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}));
    float empty = 0.f;
    FloatTo(1.f, 1.f, &empty).SetEase(EaseCurve());
    StartAndRun(0.25f);
    EXPECT_FLOAT_EQ(value, 0.015625f);
    EXPECT_FLOAT_EQ(curved, 0.15625f);
    EXPECT_FLOAT_EQ(empty, 0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "curve"));
}

// The duration argument is read as units per second here: a distance of 10 at speed 5 takes 2 s,
// so after 1 s the value is 2 + 5 = 7.
TEST_F(TweenTimeline, SpeedBasedDurationComesFromTheDistance) {
    value = 2.f;
    Tween t = LinearTo(&value, 12.f, 5.f).SetSpeedBased();
    StartAndRun(1.f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.f);
    EXPECT_FLOAT_EQ(value, 7.f);
}

// Both values land on a half: 1.5 goes up to 2 and 2.5 goes down to 2. Rounding halves away from
// zero would give 3 for the second.
TEST_F(TweenTimeline, WholeNumbersRoundHalfToEven) {
    int whole = 0;
    int other = 0;
    manager.To<int>([&] { return whole; }, [&](int v) { whole = v; }, 3, 1.f).SetEase(Ease::Linear);
    manager.To<int>([&] { return other; }, [&](int v) { other = v; }, 5, 1.f).SetEase(Ease::Linear);
    StartAndRun(0.5f);
    EXPECT_EQ(whole, 2); // 1.5
    EXPECT_EQ(other, 2); // 2.5
}

// SetUpdate(true) moves a tween to the second clock passed to Update. Four steps on that clock
// alone bring it to 0.5 while the other tween stays at 0.
TEST_F(TweenTimeline, GameTimeHoldsAtZeroDeltaRealTimeGoesOn) {
    float real = 0.f;
    LinearTo(&value, 1.f, 1.f);
    LinearTo(&real, 1.f, 1.f).SetUpdate(true);
    manager.Update(0.f, 0.f);
    for (int i = 0; i < 4; ++i)
        manager.Update(0.f, kStep);
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

// The kill calls return how many tweens they ended, so a repeated id gives 0. KillAll(true) also
// writes the end values.
TEST_F(TweenTimeline, KillByIdAndKillAll) {
    float other = 0.f;
    LinearTo(&value, 1.f, 1.f).SetId("fade");
    LinearTo(&other, 1.f, 1.f);
    EXPECT_EQ(manager.KillById("fade"), 1);
    EXPECT_EQ(manager.KillById("fade"), 0);
    EXPECT_EQ(manager.ActiveCount(), 1);
    EXPECT_EQ(manager.KillAll(true), 1);
    EXPECT_FLOAT_EQ(other, 1.f);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

// Sequences.

TEST_F(TweenTimeline, SequenceLaysOutAppendJoinInsertIntervalAndCallbacks) {
    // c starts at -1 so that a write before its turn would show. Its start value is taken at 1.5
    // s, which makes its halfway value 0.
    float a = 0.f, b = 0.f, c = -1.f, d = 0.f;
    Sequence s = manager.NewSequence();
    // Resulting layout: a runs 0 to 1 s, b joins it from 0 to 0.5, the gap lasts to 1.5 and c runs
    // 1.5 to 2.5. Insert places d at 0.25 without moving the others, and the last callback sits at
    // 2.5.
    s.Append(LinearTo(&a, 1.f, 1.f))
        .Join(LinearTo(&b, 1.f, 0.5f))
        .AppendInterval(0.5f)
        .Append(LinearTo(&c, 1.f, 1.f).OnStart(Note("c starts")))
        .Insert(0.25f, LinearTo(&d, 1.f, 0.25f))
        .InsertCallback(1.25f, Note("mid"))
        .AppendCallback(Note("end"))
        .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    StartAndRun(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_FLOAT_EQ(d, 1.f);
    EXPECT_FLOAT_EQ(c, -1.f); // not reached: untouched
    Run(0.75f);
    EXPECT_EQ(events, Events{"mid"});
    EXPECT_FLOAT_EQ(c, -1.f);
    Run(0.25f);
    EXPECT_EQ(events, (Events{"mid", "c starts"}));
    Run(0.5f);
    EXPECT_FLOAT_EQ(c, 0.f);
    EXPECT_TRUE(s.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(c, 1.f);
    EXPECT_EQ(events, (Events{"mid", "c starts", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

// The child takes 0.25 + 2 x 0.5 = 1.25 s, its delay counted once. At 0.5 s it is halfway up, at 1
// s halfway back, and at 1.25 s it is at 0 again.
TEST_F(TweenTimeline, SequenceCountsChildDelaysAndLoops) {
    Sequence s = manager.NewSequence();
    s.Append(LinearTo(&value, 1.f, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))
        .AppendCallback(Note("end"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    StartAndRun(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_EQ(events, Events{"end"});
}

// The inner sequence fills 0.25 to 0.75 s of the outer one, so x is halfway at 0.5 s. It is no
// longer active once its parent has finished.
TEST_F(TweenTimeline, NestedSequencePlaysInsideItsParent) {
    float x = 0.f, y = 0.f;
    Sequence inner = manager.NewSequence();
    inner.Append(LinearTo(&x, 1.f, 0.5f)).AppendCallback(Note("inner done"));
    Sequence outer = manager.NewSequence();
    outer.AppendInterval(0.25f).Append(inner).Append(LinearTo(&y, 1.f, 0.5f)).OnComplete(Note("outer done"));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    StartAndRun(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Run(0.25f);
    EXPECT_EQ(events, Events{"inner done"});
    Run(0.5f);
    EXPECT_FLOAT_EQ(y, 1.f);
    EXPECT_EQ(events, (Events{"inner done", "outer done"}));
    EXPECT_FALSE(inner.IsActive());
}

// One cycle lasts 1 s. At 0.75 s the second child is halfway from 1 to 2. At 1.25 s both have been
// rewound and the first is halfway from 0 again. The callback at time 0 fires once per cycle.
TEST_F(TweenTimeline, RestartingSequenceRewindsItsChildren) {
    Sequence s = manager.NewSequence();
    s.InsertCallback(0.f, Note("cycle"))
        .Append(LinearTo(&value, 1.f, 0.5f))
        .Append(LinearTo(&value, 2.f, 0.5f))
        .SetLoops(2);
    StartAndRun(0.75f);
    EXPECT_FLOAT_EQ(value, 1.5f);
    Run(0.5f); // 0.25 into the second cycle
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 2.f);
    EXPECT_EQ(events, (Events{"cycle", "cycle"}));
}

// The callback at 0.25 s is passed once going forward and again on the way back, 1.75 s after the
// start.
TEST_F(TweenTimeline, YoyoSequencePlaysBackAndPassesCallbacksBothWays) {
    Sequence s = manager.NewSequence();
    s.Append(LinearTo(&value, 1.f, 1.f)).InsertCallback(0.25f, Note("quarter")).SetLoops(2, LoopType::Yoyo);
    StartAndRun(1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_EQ(events, (Events{"quarter", "quarter"}));
}

// Killing a child directly is refused with a warning. Killing the sequence raises the child's kill
// callback before its own, raises no complete, and leaves the value at 0.25.
TEST_F(TweenTimeline, KillingASequenceKillsItsChildren) {
    Tween child = LinearTo(&value, 1.f, 1.f).OnKill(Note("child killed")).OnComplete(Note("child complete"));
    Sequence s = manager.NewSequence();
    s.Append(child).OnKill(Note("sequence killed"));
    StartAndRun(0.25f);
    child.Kill(); // a child belongs to its sequence
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kill the sequence"));
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(events, (Events{"child killed", "sequence killed"}));
    Run(1.f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// A tween that has started, one that another sequence owns and the sequence itself are each
// refused with a warning, and the duration stays 0.
TEST_F(TweenTimeline, SequenceRefusesChildrenThatCannotNest) {
    Tween started = LinearTo(&value, 1.f, 1.f);
    Update(0.f);
    Sequence s = manager.NewSequence();
    Sequence other = manager.NewSequence();
    Tween owned = LinearTo(&value, 1.f, 1.f);
    other.Append(owned);
    s.Append(started).Append(owned).Append(s);
    EXPECT_FLOAT_EQ(s.Duration(), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);

    s.AppendInterval(1.f);
    Update(0.f);
    s.Append(LinearTo(&value, 1.f, 1.f)); // started sequences are closed
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
}

// An endless child would give the sequence no end, so it counts as a single 1 s cycle and a
// warning is logged.
TEST_F(TweenTimeline, EndlessChildPlaysOnceInASequence) {
    Sequence s = manager.NewSequence();
    s.Append(LinearTo(&value, 1.f, 1.f).SetLoops(-1));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "endless"));
}

// Completing at 0.25 s still passes the callback in the middle and brings b, which had not begun,
// to its end value.
TEST_F(TweenTimeline, CompletingASequenceRunsWhatIsLeft) {
    float a = 0.f, b = 0.f;
    Sequence s = manager.NewSequence();
    s.Append(LinearTo(&a, 1.f, 1.f)).AppendCallback(Note("swap")).Append(LinearTo(&b, 1.f, 1.f));
    StartAndRun(0.25f);
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_EQ(events, Events{"swap"});
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
}

// The third argument picks the clock. The first loop advances only the real one, so the game call
// still has its full 0.5 s to wait.
TEST_F(TweenTimeline, DelayedCallsOnEitherClock) {
    manager.DelayedCall(0.5f, Note("game"));
    manager.DelayedCall(0.5f, Note("real"), true);
    manager.Update(0.f, 0.f);
    for (int i = 0; i < 4; ++i)
        manager.Update(0.f, kStep);
    EXPECT_EQ(events, Events{"real"});
    Run(0.5f);
    EXPECT_EQ(events, (Events{"real", "game"}));
}

} // namespace
} // namespace engine
