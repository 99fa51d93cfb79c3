/*
 * Runs trail, line and camera shake components for a few frames and checks the points or offsets
 * they report. Step runs a single frame and Advance a span of seconds, so results that depend on
 * time are read after one of them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

using EffectsTest = testing::EngineTest;

TEST_F(EffectsTest, TrailDropsPointsAsItMovesAndForgetsOldOnes) {
    GameObject* go = GameObject::Create("Runner");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // Points fall at z = 0, 0.5, 1, 1.5 and 2, which makes five; the last frame, at 2.25, is only
    // 0.25 past the newest point. All ten frames must fit into the 0.5 second lifetime, or the
    // first points would be gone.
    for (int i = 0; i < 10; ++i) {
        go->transform().SetPosition({0, 0, static_cast<float>(i) * 0.25f});
        Step();
    }
    // Every other frame moved far enough.
    EXPECT_EQ(trail->positionCount(), 5);
    Advance(1.0);
    EXPECT_EQ(trail->positionCount(), 1); // only the point where it stands now
    // Emission stops before the clear, since an emitting trail would put a point at its current
    // place on the next frame.
    trail->emitting = false;
    trail->Clear();
    Step();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, LinePointsInLocalOrWorldSpace) {
    GameObject* go = GameObject::Create("Laser");
    go->transform().SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 5}});
    line->SetPosition(7, {1, 1, 1}); // ignored
    EXPECT_EQ(line->WorldPosition(1), Vector3(0, 0, 5));
    // The stored points stay the same and are now read relative to the object, which adds its x of
    // 10.
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(1), Vector3(10, 0, 5));
    // The bounds reach 0.1 beyond the 5 units between the points.
    EXPECT_NEAR(line->bounds().size().z, 5.1f, 1e-4f);
}

TEST_F(EffectsTest, CameraShakeOffsetsTheViewForItsDurationOnly) {
    GameObject* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    CameraShake::Shake(cam, 0.1f, 0.06f);
    // Shake put this component on the camera's object; the test never added one.
    auto* shake = go->GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    Step();
    EXPECT_TRUE(shake->isShaking());
    float biggest = 0.f;
    // The offset changes from frame to frame and may be small in one of them, so the largest of
    // four is tested. Each must stay within 0.06 * 1.5 = 0.09.
    for (int i = 0; i < 4; ++i) {
        biggest = std::max(biggest, shake->CurrentOffset().Magnitude());
        EXPECT_LE(shake->CurrentOffset().Magnitude(), 0.06f * 1.5f);
        Step();
    }
    EXPECT_GT(biggest, 0.f);
    Advance(0.2);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(shake->CurrentOffset(), Vector3::Zero());
    EXPECT_EQ(go->transform().position(), Vector3::Zero()); // the transform itself never moves
    CameraShake::Shake(nullptr, 1.f, 1.f);                  // no camera: nothing happens
}

} // namespace
} // namespace engine
