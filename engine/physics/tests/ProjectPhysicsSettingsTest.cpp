#include "PhysicsTestSupport.h"

#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"

namespace engine::testing {
namespace {

using ProjectPhysicsSettingsTest = EngineTest;

// The project's physics settings are where each new world starts; code changes them per world.
TEST_F(ProjectPhysicsSettingsTest, ANewWorldStartsFromTheAppliedGravityMatrixStepAndNames) {
    ProjectSettings settings;
    settings.layers[9] = "Cop";
    settings.gravity = Vector3(0.f, -20.f, 0.f);
    settings.ignoredLayerPairs = {{9, 9}, {0, 9}};
    settings.fixedDeltaTime = 0.01f;
    ProjectSettings::Apply(settings);
    engine().AddSystem(std::make_unique<PhysicsWorld>());

    EXPECT_EQ(LayerMask::NameToLayer("Cop"), 9);
    EXPECT_EQ(LayerMask::GetMask({"Cop", "Default"}), (1 << 9) | 1);
    EXPECT_EQ(Physics::gravity(), Vector3(0.f, -20.f, 0.f));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.01f);

    // A body falls with the project's gravity: v = g t after ten 0.01 s steps.
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    auto& world = *engine().GetSystem<PhysicsWorld>();
    while (world.stepCount() < 10)
        engine().Step();
    EXPECT_NEAR(body->velocity().y, -20.f * 0.01f * static_cast<float>(world.stepCount()), 0.05f);

    Physics::IgnoreLayerCollision(9, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(ProjectSettings::Current().ignoredLayerPairs.size() == 2) << "the project keeps its own";
}

} // namespace
} // namespace engine::testing
