/*
 * Runs tweens inside an engine, frame by frame, and checks the values they leave on transforms and
 * plain variables. Most tests make a tween, let StartAndAdvance run one frame to start it and then
 * advance the clock, and compare the result with a value worked out by hand. Others cover which
 * targets a kill reaches and which callbacks must stay silent when a target is destroyed or the
 * engine shuts down. The last test runs with no engine.
 */
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

class TweenInEngine : public testing::EngineTest {
protected:
    // Runs the frame that starts the tweens made so far, then `seconds` more.
    void StartAndAdvance(double seconds) {
        // A tween's first update only starts it, so without this frame the checks would run one
        // frame short.
        Step();
        Advance(seconds);
    }
    GameObject* Make(const char* name = "Target") { return GameObject::Create(name); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // Compares by angle because a quaternion and its negation are the same rotation but differ in
    // their components.
    EXPECT_LT(Quaternion::Angle(actual, expected), 0.05f) << actual << " vs " << expected;
}

// Writes x = -1 every LateUpdate; a tween that runs after it wins.
class LateWriter : public Script {
public:
    void LateUpdate() override {
        Vector3 p = transform().localPosition();
        p.x = -1.f;
        transform().SetLocalPosition(p);
    }
};

// The start value is read after LateWriter has put x at -1, so halfway to 5 is -1 + 6 * 0.5 = 2.
// If the tween ran before LateUpdate, its result would be overwritten with -1.
TEST_F(TweenInEngine, ManagerInstallsItselfAndRunsAfterLateUpdate) {
    GameObject* go = Make();
    go->AddComponent<LateWriter>();
    TweenLocalMoveX(go->transform(), 5.f, 1.f).SetEase(Ease::Linear);
    EXPECT_NE(engine().GetSystem<TweenManager>(), nullptr);
    StartAndAdvance(0.5);
    EXPECT_NEAR(go->transform().localPosition().x, 2.f, kTol); // from -1 toward 5, halfway
}

// SetUpdate(true) puts the second tween on real time. At scale 0 only that one moves; at scale 2,
// another 0.25 real seconds add 0.5 to the game-time tween and 0.25 to the other.
TEST_F(TweenInEngine, TimeScaleZeroHoldsGameTimeTweensOnly) {
    float game = 0.f, real = 0.f;
    Tweens::To([&] { return game; }, [&](float v) { game = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::SetTimeScale(0.f);
    StartAndAdvance(0.5);
    EXPECT_FLOAT_EQ(game, 0.f);
    EXPECT_NEAR(real, 0.5f, kTol);
    Time::SetTimeScale(2.f);
    Advance(0.25);
    EXPECT_NEAR(game, 0.5f, kTol);
    EXPECT_NEAR(real, 0.75f, kTol);
}

// A GameObject and its transform are separate targets: killing by a's transform takes the scale
// and move tweens but leaves the weight tween, which targets a itself.
TEST_F(TweenInEngine, KillTweensOfFindsTheTargetOnly) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    TweenScale(a->transform(), 2.f, 1.f);
    TweenLocalMove(a->transform(), Vector3{1.f, 0.f, 0.f}, 1.f);
    TweenScale(b->transform(), 3.f, 1.f);
    float weight = 0.f;
    // Any object can be a target, not only transforms.
    Tweens::To([&] { return weight; }, [&](float v) { weight = v; }, 1.f, 1.f).SetTarget(a);
    StartAndAdvance(0.25);
    // Passing true jumps the scale to its end before the kill, though only a quarter of the time
    // has passed.
    EXPECT_EQ(Tweens::KillTweensOf(&a->transform(), true), 2);
    EXPECT_EQ(a->transform().localScale(), (Vector3{2.f, 2.f, 2.f}));
    EXPECT_FALSE(Tweens::IsTweening(&a->transform()));
    EXPECT_TRUE(Tweens::IsTweening(&b->transform()));
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::KillTweensOf(a), 1);
    const float held = weight;
    Advance(1.0);
    EXPECT_FLOAT_EQ(weight, held);
    EXPECT_EQ(Tweens::KillTweensOf(nullptr), 0);
}

// A lost target counts as neither completion nor an ordinary kill, so OnComplete and OnKill both
// stay silent while the handle goes inactive.
TEST_F(TweenInEngine, DestroyedTargetKillsTheTweenWithoutCallbacks) {
    GameObject* go = Make();
    std::vector<std::string> events;
    Tween t = TweenMove(go->transform(), Vector3{3.f, 0.f, 0.f}, 1.f)
                  .OnComplete([&] { events.push_back("complete"); })
                  .OnKill([&] { events.push_back("kill"); });
    StartAndAdvance(0.25);
    Destroy(go);
    Advance(2.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine().GetSystem<TweenManager>()->ActiveCount(), 0);
}

// SequenceNode::TargetLost also looks at the children, so destroying go ends the whole sequence
// without OnComplete, even though keeper still lives.
TEST_F(TweenInEngine, TargetDestroyedInsideASequenceIsNeverTouched) {
    GameObject* go = Make();
    GameObject* keeper = Make("Keeper");
    bool completed = false;
    Sequence s = Tweens::NewSequence();
    s.Append(TweenScale(keeper->transform(), 2.f, 0.25f))
        .AppendCallback([go] { DestroyImmediate(go); })
        .Join(TweenScale(go->transform(), 0.f, 0.5f))
        .Append(TweenLocalMoveY(go->transform(), 1.f, 0.5f))
        .OnComplete([&] { completed = true; });
    StartAndAdvance(1.5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(completed);
}

// Deactivating a GameObject doesn't count as losing the target, so the tween runs to its end.
TEST_F(TweenInEngine, InactiveTargetKeepsRunning) {
    GameObject* go = Make();
    bool done = false;
    TweenScale(go->transform(), 2.f, 0.5f).OnComplete([&] { done = true; });
    go->SetActive(false);
    StartAndAdvance(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform().localScale(), (Vector3{2.f, 2.f, 2.f}));
}

TEST_F(TweenInEngine, MoveShortcutsWorkInTheirSpaces) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child");
    child->transform().SetParent(&parent->transform(), false);
    parent->transform().SetPosition(Vector3{10.f, 0.f, 0.f});
    // The end is in world space: with the parent at x = 10, a world x of 20 is a local x of 10.
    TweenMove(child->transform(), Vector3{20.f, 0.f, 0.f}, 0.5f);
    GameObject* jumper = Make("Jumper");
    // One jump of height 1 over 1 s: halfway it is at its top, with x = 1 and y = 1.
    TweenJump(jumper->transform(), Vector3{2.f, 0.f, 0.f}, 1.f, 1, 1.f).SetEase(Ease::Linear);
    StartAndAdvance(0.5);
    ExpectNear(child->transform().localPosition(), Vector3{10.f, 0.f, 0.f});
    ExpectNear(jumper->transform().position(), Vector3{1.f, 1.f, 0.f}, 0.02f);
    Advance(0.55);
    EXPECT_EQ(jumper->transform().position(), (Vector3{2.f, 0.f, 0.f}));
}

TEST_F(TweenInEngine, RotateModes) {
    // Cycles last 1 s with a linear ease, so `at` is also the number of cycles played when the
    // rotation is checked.
    struct Case {
        const char* name;
        Quaternion start;
        std::function<Tween(Transform&)> make;
        double at;
        Quaternion expected;
    };
    const Case cases[] = {
        {"HalfTurnGoesThePositiveWay", Quaternion::Identity(),
         [](Transform& t) {
             // Both ways round are equally long at 180 degrees; the expected 90 halfway pins the
             // positive one.
             return TweenLocalRotate(t, Vector3{0.f, 180.f, 0.f}, 1.f);
         },
         0.5, Quaternion::Euler(0.f, 90.f, 0.f)},
        {"FastTakesTheShortWay", Quaternion::Euler(0.f, 350.f, 0.f),
         [](Transform& t) {
             // 350 to 10 is 20 degrees through 0, not 340 back, so halfway is the identity.
             return TweenRotate(t, Vector3{0.f, 10.f, 0.f}, 1.f);
         },
         0.5, Quaternion::Identity()},
        {"Beyond360SpinsRelativeForever", Quaternion::Identity(),
         [](Transform& t) {
             // 2.25 cycles of 360 degrees leave a quarter turn, 90.
             return TweenLocalRotate(t, Vector3{0.f, 0.f, 360.f}, 1.f, RotateMode::FastBeyond360)
                 .SetRelative()
                 .SetLoops(-1);
         },
         2.25, Quaternion::Euler(0.f, 0.f, 90.f)},
        {"LocalAxisAddGoesPast360", Quaternion::Euler(90.f, 0.f, 0.f),
         [](Transform& t) {
             // A quarter of 720 is 180; the expected turn is multiplied on the right because it is
             // about the object's own axis.
             return TweenLocalRotate(t, Vector3{0.f, 720.f, 0.f}, 1.f, RotateMode::LocalAxisAdd);
         },
         0.25, Quaternion::Euler(90.f, 0.f, 0.f) * Quaternion::Euler(0.f, 180.f, 0.f)},
        {"WorldAxisAdd", Quaternion::Euler(90.f, 0.f, 0.f),
         [](Transform& t) {
             // Here the added turn is multiplied on the left, as it is about the world axis.
             return TweenRotate(t, Vector3{0.f, 90.f, 0.f}, 1.f, RotateMode::WorldAxisAdd);
         },
         1.0, Quaternion::Euler(0.f, 90.f, 0.f) * Quaternion::Euler(90.f, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make(c.name);
        go->transform().SetLocalRotation(c.start);
        c.make(go->transform()).SetEase(Ease::Linear);
        StartAndAdvance(c.at);
        ExpectSameRotation(go->transform().localRotation(), c.expected);
        Tweens::KillAll();
    }
}

TEST_F(TweenInEngine, PunchScaleSwingsAndReturnsExactlyToTheStart) {
    GameObject* go = Make();
    go->transform().SetLocalScale(Vector3{1.f, 2.f, 1.f});
    float widest = 0.f, narrowest = 10.f;
    // OffsetPath::Punch makes keys of 0.5, -0.25 and 0 from a vibrato of 1 at elasticity 1, so x
    // goes from 1 up to 1.5, down to 0.75 and back.
    TweenPunchScale(go->transform(), Vector3{0.5f, 0.f, 0.5f}, 0.2f, 1, 1.f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            widest = std::max(widest, go->transform().localScale().x);
            narrowest = std::min(narrowest, go->transform().localScale().x);
        });
    StartAndAdvance(0.3);
    EXPECT_NEAR(widest, 1.5f, 0.02f);
    EXPECT_LT(narrowest, 0.9f); // elasticity 1 swings back past the start
    EXPECT_EQ(go->transform().localScale(), (Vector3{1.f, 2.f, 1.f}));
}

TEST_F(TweenInEngine, ShakeRotationIsSeededBoundedAndSettles) {
    auto run = [this](const char* name) {
        GameObject* go = Make(name);
        std::vector<float> zs;
        // The shake draws from the engine's generator, so the same seed must give the same angles
        // in both runs.
        Random::InitState(7);
        TweenShakeRotation(go->transform(), 0.5f, Vector3{0.f, 0.f, 18.f}, 28, 90.f).OnUpdate([&zs, go] {
            // Turns an angle such as 350 into -10, so swings to either side can be compared by
            // size.
            zs.push_back(Mathf::DeltaAngle(0.f, go->transform().localEulerAngles().z));
            EXPECT_NEAR(Mathf::DeltaAngle(0.f, go->transform().localEulerAngles().x), 0.f, 1e-3f);
        });
        StartAndAdvance(0.6);
        ExpectSameRotation(go->transform().localRotation(), Quaternion::Identity());
        return zs;
    };
    const std::vector<float> first = run("First");
    const std::vector<float> second = run("Second");
    EXPECT_EQ(first, second);
    float biggest = 0.f;
    for (float z : first)
        biggest = std::max(biggest, std::fabs(z));
    EXPECT_GT(biggest, 1.f);
    // Swing directions are unit vectors scaled by 18, so no swing can be larger; the extra 0.01 is
    // for rounding.
    EXPECT_LE(biggest, 18.01f);
}

TEST_F(TweenInEngine, GenericTweensOfEveryValueKind) {
    Color colour{1.f, 1.f, 1.f, 0.f};
    Vector2 anchored{0.f, 0.f};
    Quaternion turn = Quaternion::Identity();
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color::White(), 1.f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{-90.f, 10.f}, 1.f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return turn; }, [&](Quaternion q) { turn = q; }, Quaternion::Euler(0.f, 0.f, 90.f), 1.f)
        .SetEase(Ease::Linear);
    StartAndAdvance(0.5);
    // Only alpha differs between start and end, so red must stay at 1.
    EXPECT_NEAR(colour.a, 0.5f, kTol);
    EXPECT_FLOAT_EQ(colour.r, 1.f);
    EXPECT_NEAR(anchored.x, -45.f, 0.05f);
    ExpectSameRotation(turn, Quaternion::Euler(0.f, 0.f, 45.f));
}

// Shutting the engine down doesn't run OnKill; afterwards there is no manager, so a new sequence
// is an empty handle.
TEST_F(TweenInEngine, ShutdownDropsTweensSilently) {
    bool killed = false;
    Tween t = TweenScale(Make()->transform(), 2.f, 1.f).OnKill([&] { killed = true; });
    Step();
    engine().Shutdown();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(killed);
    EXPECT_FALSE(Tweens::NewSequence().IsActive());
}

// Uses plain TEST so that no fixture creates an engine; the maker then logs an error and the kill
// finds nothing.
TEST(TweensWithoutEngine, MakersReturnEmptyHandles) {
    ScopedLogCapture log;
    float v = 0.f;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no engine"));
    EXPECT_EQ(Tweens::KillAll(), 0);
}

} // namespace
} // namespace engine
