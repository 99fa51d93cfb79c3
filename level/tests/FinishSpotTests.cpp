#include "LevelFixture.h"
#include "game/GameTypes.h"
#include "level/FinishPositionSettings.h"
#include "level/FinishPositionUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace level_test {
namespace {

using FPU = FinishPositionUtility;

// The floor of the test map is a "Ground" box with its top at y = 0.
class FinishSpotTest : public LevelTest {
protected:
    void SetUp() override { StartOn(); }

    // A finish trigger at `at` facing +z, with a landing child `landing` ahead when asked.
    engine::BoxCollider* Finish(const Vector3& at, bool landing = false, float radius = -100.f) {
        engine::GameObject* go = Trigger("Finish", at, {10, 3, 1});
        go->SetTag("FinishLine");
        if (landing) {
            engine::GameObject* spot = Make("Landing");
            spot->transform().SetParent(&go->transform(), false);
            spot->transform().SetLocalPosition({0, 0, 4});
        }
        if (radius > -100.f)
            go->AddComponent<FinishPositionSettings>()->_dispersionRadius = radius;
        return go->GetComponent<engine::BoxCollider>();
    }
    // A runner root standing `height` above the floor at (x, z), facing `yaw`.
    engine::Transform& RunnerRoot(float x, float z, float height = 0.f, float yaw = 0.f) {
        engine::GameObject* go = Make("RunnerRoot", {x, height, z});
        go->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        return go->transform();
    }
};

TEST_F(FinishSpotTest, StableValuesMatchGoldenFloatArithmetic) {
    struct Case {
        int character, finish, salt;
        float expected;
    };
    // Computed independently, rounding to 32-bit float at every step.
    const Case cases[] = {{-12, -7, 1, 0.27734375f},
                          {-12, -7, 2, 0.38671875f},
                          {1024, 77, 1, 0.488525390625f},
                          {-3000, 4000, 2, 0.16796875f},
                          {0, 0, 1, 0.69921875f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FPU::StableValueOf(c.character, c.finish, c.salt), c.expected)
            << c.character << ", " << c.finish << ", salt " << c.salt;
    for (int c = -500; c < 500; c += 7)
        for (int f = -300; f < 300; f += 13) {
            const float v = FPU::StableValueOf(c, f, 1 + (c & 1));
            ASSERT_GE(v, 0.f);
            ASSERT_LT(v, 1.f);
        }
}

TEST_F(FinishSpotTest, SameRunnerSameSpotAndTwoRunnersSpread) {
    engine::BoxCollider* finish = Finish({0, 0, 30}, true, 2.f);
    engine::Transform& a = RunnerRoot(0, 29);
    engine::Transform& b = RunnerRoot(1, 29);
    Step();
    const Vector3 first = FPU::GetFinishSpot(finish, &a);
    EXPECT_EQ(FPU::GetFinishSpot(finish, &a), first);
    EXPECT_NE(FPU::GetFinishSpot(finish, &b), first);
    // Within the disc around the landing child, on the floor.
    EXPECT_LE(Vector3::Distance({first.x, 0, first.z}, {0, 0, 34}), 2.f + 1e-4f);
    EXPECT_NEAR(first.y, 0.f, 1e-3f);
}

TEST_F(FinishSpotTest, SpotsByLayoutOfTheFinish) {
    struct Case {
        const char* name;
        bool landing;
        float radius;
        float runnerX, runnerYaw;
        // Expected: distance from the base (x, z) at most, and along-track offset allowed.
        Vector3 base;
        bool spreadsAlong;
    };
    const Case cases[] = {
        {"radius 0 lands on the landing child", true, 0.f, 3.f, 0.f, {0, 0, 34}, false},
        {"negative radius reads as 0", true, -2.f, 3.f, 0.f, {0, 0, 34}, false},
        {"no child: 5 ahead of the runner, sideways only", false, 1.f, 3.f, 0.f, {3, 0, 34}, false},
        {"no child: ahead along the runner's own heading", false, 0.f, 3.f, 90.f, {8, 0, 29}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::BoxCollider* finish = Finish({0, 0, 30}, c.landing, c.radius);
        engine::Transform& runner = RunnerRoot(c.runnerX, 29, 0.f, c.runnerYaw);
        Step();
        const Vector3 spot = FPU::GetFinishSpot(finish, &runner);
        const Vector3 fromBase = spot - c.base;
        EXPECT_LE(std::abs(fromBase.y), 1e-3f) << "snapped to the floor";
        if (c.radius <= 0.f) {
            EXPECT_NEAR(fromBase.x, 0.f, 1e-3f);
            EXPECT_NEAR(fromBase.z, 0.f, 1e-3f);
        } else {
            // Runner faces +z: only x moves.
            EXPECT_NEAR(fromBase.z, 0.f, 1e-3f);
            EXPECT_LE(std::abs(fromBase.x), c.radius + 1e-4f);
        }
        engine::DestroyImmediate(&finish->gameObject());
        engine::DestroyImmediate(&runner.gameObject());
    }
}

TEST_F(FinishSpotTest, FloorOffsetIsKeptAndClamped) {
    engine::BoxCollider* finish = Finish({0, 0, 30}, true, 0.f);
    struct Case {
        float height, expected;
    } cases[] = {{0.4f, 0.4f}, {3.f, 1.f}};
    for (const Case& c : cases) {
        engine::Transform& runner = RunnerRoot(0, 29, c.height);
        Step();
        EXPECT_NEAR(FPU::GetRootFloorOffset(*finish, runner), c.expected, 1e-3f) << c.height;
        EXPECT_NEAR(FPU::GetFinishSpot(finish, &runner).y, c.expected, 1e-3f) << c.height;
        engine::DestroyImmediate(&runner.gameObject());
    }
    // No ground under the runner and no collider: 0.5.
    engine::Transform& far = RunnerRoot(500, 500);
    Step();
    EXPECT_FLOAT_EQ(FPU::GetRootFloorOffset(*finish, far), 0.5f);
}

TEST_F(FinishSpotTest, GroundProbeSkipsWhatIsNotGround) {
    // A raised platform 1 above the floor under (0, 50); each case makes it something to skip.
    auto platform = [](engine::Transform* parent = nullptr) {
        engine::GameObject* go = Make("Platform", {0, 0.5f, 50});
        go->SetLayer(kGroundLayer);
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
        if (parent)
            go->transform().SetParent(parent, true);
        return go;
    };
    struct Case {
        const char* name;
        std::function<engine::GameObject*(engine::Transform& runner, engine::Collider*& finish)> add;
    };
    const Case cases[] = {
        {"a trigger",
         [&](engine::Transform&, engine::Collider*&) {
             engine::GameObject* go = platform();
             go->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
             return go;
         }},
        {"the runner's own collider", [&](engine::Transform& r, engine::Collider*&) { return platform(&r); }},
        {"a unit's collider",
         [&](engine::Transform&, engine::Collider*&) {
             engine::GameObject* go = platform();
             go->AddComponent<Unit>();
             return go;
         }},
        {"a steep slope",
         [&](engine::Transform&, engine::Collider*&) {
             engine::GameObject* go = platform();
             // A thin plank, so the ray meets its broad face (normal y about 0.3).
             go->GetComponent<engine::BoxCollider>()->SetSize({4, 0.1f, 4});
             go->transform().SetRotation(engine::Quaternion::Euler(0, 0, 72.5f));
             return go;
         }},
        {"the finish collider",
         [&](engine::Transform&, engine::Collider*& finish) {
             engine::GameObject* go = platform();
             finish = go->GetComponent<engine::BoxCollider>();
             return go;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& runner = RunnerRoot(0, 40);
        engine::Collider* finish = nullptr;
        engine::GameObject* added = c.add(runner, finish);
        Step();
        engine::RaycastHit hit;
        ASSERT_TRUE(FPU::TryGetGroundHit({0, 0, 50}, finish, &runner, hit));
        EXPECT_NEAR(hit.point.y, 0.f, 1e-3f) << "landed on the floor under it";
        engine::DestroyImmediate(added);
        engine::DestroyImmediate(&runner.gameObject());
    }
    // The nearest acceptable hit wins: a plain platform is found above the floor.
    platform();
    Step();
    engine::RaycastHit hit;
    ASSERT_TRUE(FPU::TryGetGroundHit({0, 0, 50}, nullptr, nullptr, hit));
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
}

TEST_F(FinishSpotTest, OverAGapTheRunnerLandsOnTheBaseOrUnsnapped) {
    // The landing child over the floor's end (the floor runs to z = 200): the spread spot over
    // the gap falls back to the base; with no ground at all the spot is returned as it is.
    engine::BoxCollider* finish = Finish({0, 0, 500}, true, 0.f);
    engine::Transform& runner = RunnerRoot(0, 499);
    Step();
    const Vector3 spot = FPU::GetFinishSpot(finish, &runner);
    EXPECT_TRUE(Vector3::Approximately(spot, {0, 0, 504}, 1e-3f)) << "unsnapped, no floor offset";
}

TEST_F(FinishSpotTest, HorizontalDirectionFallsBack) {
    EXPECT_TRUE(
        Vector3::Approximately(FPU::GetHorizontalDirection({3, 5, 4}, {1, 0, 0}), {0.6f, 0, 0.8f}, 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(FPU::GetHorizontalDirection({0, 1, 0}, {0, 0, 2}), {0, 0, 1}, 1e-5f));
    EXPECT_EQ(FPU::GetHorizontalDirection({0, 1, 0}, {0, -1, 0}), Vector3::Zero());
}

TEST_F(FinishSpotTest, NoFinishOrNoRunner) {
    engine::Transform& runner = RunnerRoot(2, 7);
    EXPECT_EQ(FPU::GetFinishSpot(nullptr, &runner), runner.position());
    EXPECT_EQ(FPU::GetFinishSpot(nullptr, nullptr), Vector3::Zero());
    engine::BoxCollider* finish = Finish({0, 0, 30});
    EXPECT_TRUE(Vector3::Approximately(FPU::GetFinishSpot(finish, nullptr), {0, 0, 35}, 1e-4f));
}

} // namespace
} // namespace level_test
