/*
 * Checks how competing time-scale requests combine into one effective scale. Each writer is known
 * by an address: it requests a scale, may renew it, and releases it. A request of 0 beats the
 * others, otherwise the latest request holds, and the base scale counts only when no request is
 * left. The tests run tables of moves, refused values, requests tied to the life of an engine
 * object, and the resulting game time. Cases in a table share one engine, so each must leave the
 * scale at 1.
 */
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine::testing {
namespace {

// Writers that overlap in the game: the revive offer, an ad, a slow motion, the death look.
enum Owner { Revive, Ad, SlowMotion, DeathLook, kOwners };
// Base sets the scale that applies without requests; its rows still name an owner, but the loop
// ignores it.
enum class Op { Request, Release, Base };

// For Release the value is ignored too, and the rows pass 0.
struct Move {
    Op op;
    Owner owner;
    float value;    // requested or base scale
    float expected; // effective scale afterwards
};

struct OverlapCase {
    const char* name;
    std::vector<Move> steps;
};

class TimeScaleRequestTest : public EngineTest {
protected:
    // Plain owners: any address names a writer.
    const int owners[kOwners] = {};
};

// Plays each table row by row and compares the effective scale after every move. Example:
// DeathLook 0.5, SlowMotion 0.65, then DeathLook again at 0.8 gives 0.8. Releasing SlowMotion
// leaves 0.8, because the renewal replaced the 0.5 and moved to the front. A request of 0.35 made
// during an ad's 0 shows only once the ad releases.
TEST_F(TimeScaleRequestTest, OverlappingRequestsInEveryOrder) {
    using enum Op;
    const OverlapCase cases[] = {
        {"ad over the paused revive offer",
         {{Request, Revive, 0.f, 0.f},
          {Request, Ad, 0.f, 0.f},
          {Release, Ad, 0, 0.f},
          {Release, Revive, 0, 1.f}}},
        {"revive offer closed while the ad shows",
         {{Request, Revive, 0.f, 0.f},
          {Request, Ad, 0.f, 0.f},
          {Release, Revive, 0, 0.f},
          {Release, Ad, 0, 1.f}}},
        {"slow motion under an ad",
         {{Request, SlowMotion, 0.35f, 0.35f},
          {Request, Ad, 0.f, 0.f},
          {Release, Ad, 0, 0.35f},
          {Release, SlowMotion, 0, 1.f}}},
        {"slow motion ending during an ad",
         {{Request, SlowMotion, 0.35f, 0.35f},
          {Request, Ad, 0.f, 0.f},
          {Release, SlowMotion, 0, 0.f},
          {Release, Ad, 0, 1.f}}},
        {"slow motion asked for during an ad waits for it",
         {{Request, Ad, 0.f, 0.f}, {Request, SlowMotion, 0.35f, 0.f}, {Release, Ad, 0, 0.35f}}},
        {"the latest request holds",
         {{Request, DeathLook, 0.5f, 0.5f},
          {Request, SlowMotion, 0.65f, 0.65f},
          {Release, SlowMotion, 0, 0.5f},
          {Release, DeathLook, 0, 1.f}}},
        {"a renewed request replaces the old one and counts as the latest",
         {{Request, DeathLook, 0.5f, 0.5f},
          {Request, SlowMotion, 0.65f, 0.65f},
          {Request, DeathLook, 0.8f, 0.8f},
          {Release, SlowMotion, 0, 0.8f},
          {Request, Revive, 0.f, 0.f},
          {Request, Revive, 0.3f, 0.3f}}},
        {"releasing an owner that holds none changes nothing",
         {{Release, Ad, 0, 1.f}, {Request, SlowMotion, 0.35f, 0.35f}, {Release, Ad, 0, 0.35f}}},
        {"releasing twice changes nothing",
         {{Request, Ad, 0.f, 0.f}, {Release, Ad, 0, 1.f}, {Release, Ad, 0, 1.f}}},
        {"the base holds only without requests",
         {{Base, Revive, 2.f, 2.f},
          {Request, SlowMotion, 0.35f, 0.35f},
          {Base, Revive, 0.f, 0.35f},
          {Base, Revive, 1.5f, 0.35f},
          {Release, SlowMotion, 0, 1.5f}}},
        {"a pause request overrides a base of 0 or not",
         {{Base, Revive, 0.f, 0.f},
          {Request, SlowMotion, 0.5f, 0.5f},
          {Request, Ad, 0.f, 0.f},
          {Release, Ad, 0, 0.5f}}},
    };
    for (const OverlapCase& c : cases) {
        // Names the case in a failure message, since all cases run in one test.
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Move& s = c.steps[i];
            switch (s.op) {
            case Request:
                // The element's address is the owner's identity; the values in the array are never
                // read.
                Time::RequestTimeScale(&owners[s.owner], s.value);
                break;
            case Release:
                Time::ReleaseTimeScale(&owners[s.owner]);
                break;
            case Base:
                Time::SetTimeScale(s.value);
                break;
            }
            EXPECT_FLOAT_EQ(Time::TimeScale(), s.expected) << "after step " << i;
        }
        // Some cases end with requests still held or a base of 0, which would leak into the next
        // case. Releasing an owner that holds none is allowed, so all are released without
        // checking.
        for (const int& o : owners)
            Time::ReleaseTimeScale(&o);
        Time::SetTimeScale(1.f);
        // Also shows that releasing twice, or without a request, logs no error.
        EXPECT_FALSE(log().Contains(LogLevel::Error, "Time:"));
    }
}

TEST_F(TimeScaleRequestTest, RefusedRequestsLeaveTheOwnersRequestInPlace) {
    Time::RequestTimeScale(&owners[SlowMotion], 0.35f);
    // The second value is just below zero, about -0.000001. NaN needs its own row because every
    // ordered comparison with it is false, so a plain "less than 0" test would let it through.
    const float refused[] = {-1.f, -0.f - 1e-6f, std::nanf(""), std::numeric_limits<float>::infinity()};
    for (float value : refused) {
        SCOPED_TRACE(value);
        // Cleared on each pass so that the count below covers just this value's two requests.
        log().Clear();
        Time::RequestTimeScale(&owners[SlowMotion], value);
        // The first call has a request to keep, this one has none. Had either been accepted, the
        // scale would no longer be 0.35.
        Time::RequestTimeScale(&owners[Ad], value);
        EXPECT_EQ(log().Count(LogLevel::Error), 2u);
        EXPECT_TRUE(
            log().Contains(LogLevel::Error, "Time: a requested time scale must be a finite number >= 0"));
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.35f);
    }
    // 0 is a valid scale, so only the missing owner can cause the refusal; if accepted, it would
    // pause the game.
    Time::RequestTimeScale(static_cast<const void*>(nullptr), 0.f);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Time: a time-scale request needs an owner"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.35f);
    // Falling back to 1 shows that no refused request was stored underneath.
    Time::ReleaseTimeScale(&owners[SlowMotion]);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

// An engine object that pauses the game while it lives.
class Pauser : public Script {
public:
    float scale = 0.f;
    // Passing the script itself as owner ties the request to its life, so no matching release is
    // written here.
    void Awake() override { Time::RequestTimeScale(this, scale); }
};

TEST_F(TimeScaleRequestTest, AnObjectsRequestLapsesWhenItIsDestroyed) {
    struct Case {
        const char* name;
        bool immediate;
        bool wholeObject;
    };
    const Case cases[] = {
        {"destroyed at the end of the frame", false, true},
        {"destroyed at once", true, true},
        {"its component removed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::RequestTimeScale(&owners[SlowMotion], 0.35f);
        auto* pauser = GameObject::Create("Popup")->AddComponent<Pauser>();
        // Awake has already run inside AddComponent, so the pause holds without a step.
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.f);
        // The two branches have different pointer types, so one is cast to the common Object base.
        Object* target = c.wholeObject ? static_cast<Object*>(&pauser->gameObject()) : pauser;
        if (c.immediate) {
            DestroyImmediate(target);
        } else {
            Destroy(target);
            EXPECT_FLOAT_EQ(Time::TimeScale(), 0.f) << "held until the destruction happens";
            // Deferred destruction takes place during this frame, and the request lapses with it.
            Step();
        }
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.35f);
        Time::ReleaseTimeScale(&owners[SlowMotion]);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    }
}

TEST_F(TimeScaleRequestTest, TheEffectiveScaleDrivesGameTimeAndFixedSteps) {
    Time::RequestTimeScale(&owners[Ad], 0.f);
    // Half a second of real time passes while game time stays at 0; the base scale still reads 1,
    // since a request never changes it.
    Step(30);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStartPrecise(), 0.0);
    EXPECT_FLOAT_EQ(Time::BaseTimeScale(), 1.f);
    Time::ReleaseTimeScale(&owners[Ad]);
    Time::RequestTimeScale(&owners[SlowMotion], 0.5f);
    // 60 frames at 0.5 add 0.5 s of game time. Unscaled time counts both runs: (30 + 60) / 60 =
    // 1.5 s.
    Step(60);
    EXPECT_NEAR(Time::TimeSinceStartPrecise(), 0.5, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60.f, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 1.5, 1e-5) << "real time is never scaled";
}

} // namespace
} // namespace engine::testing
