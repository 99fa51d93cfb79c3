/*
 * Checks the effect that shows the player when scenery stands between them and the camera. SetUp
 * builds a running game, a main camera and a sphere carrying the reveal component; the tests then
 * place walls, let the component look again with Check and read the outcome through Revealing and
 * the sphere's renderer. Hiding of walls is tested by raising the render system's camera events by
 * hand, a begin and then an end for the same camera.
 */
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "player/OcclusionRevealSphere.h"
#include "player/tests/PlayerFixture.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// A rioter run seen by a level camera 6 m behind the player at chest height, with the reveal
// sphere on the character.
class OcclusionRevealTest : public PlayerTest {
protected:
    // StartOn comes first, since Play and Position use the game and character it creates. The
    // camera is placed once in world space, while the sphere is a child of the character.
    void SetUp() override {
        StartOn();
        Play();
        engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition(Position() + Vector3{0, 0.9f, -6});
        camGo->transform().LookAt(Position() + Vector3{0, 0.9f, 0});
        camera = camGo->AddComponent<engine::Camera>();
        engine::GameObject* sphereGo =
            engine::PrimitiveMeshes::CreatePrimitive(engine::PrimitiveType::Sphere, "Reveal");
        sphereGo->transform().SetParent(&character->transform(), false);
        sphereGo->transform().SetLocalPosition({0, 0.9f, 0});
        // The object is switched off while the component is added, so the material is already set
        // when the component first becomes active.
        sphereGo->SetActive(false);
        reveal = sphereGo->AddComponent<OcclusionRevealSphere>();
        reveal->revealMaterial = std::make_shared<engine::Material>("Reveal");
        sphereGo->SetActive(true);
        sphere = sphereGo->GetComponent<engine::MeshRenderer>();
    }

    // A wall with a renderer across the line of sight, `height` tall, 3 m in front of the camera.
    engine::GameObject* Wall(const std::string& name, float height, const std::string& tag = "Untagged") {
        engine::GameObject* go = engine::PrimitiveMeshes::CreatePrimitive(engine::PrimitiveType::Cube, name);
        go->SetTag(tag);
        // Half the height lifts the cube's bottom edge to the player's own height, so a 1.05 m
        // wall covers 0 to 1.05. Position is read at the call.
        go->transform().SetPosition(Position() + Vector3{0, height / 2.f, -3});
        go->transform().SetLocalScale({3, height, 0.2f});
        go->AddComponent<engine::BoxCollider>();
        return go;
    }
    // Runs the check now (it waits on real time between checks).
    void Check() { Advance(0.1); }
    // The reveal camera may not exist yet or may be destroyed, so null counts as not revealing.
    bool Revealing() const { return reveal->activeRevealCamera() && reveal->activeRevealCamera()->enabled(); }

    engine::Camera* camera = nullptr;
    OcclusionRevealSphere* reveal = nullptr;
    engine::MeshRenderer* sphere = nullptr;
};

TEST_F(OcclusionRevealTest, TwoBlockedRaysOfThreeRevealOneDoesNot) {
    Check();
    EXPECT_FALSE(Revealing());
    EXPECT_FALSE(sphere->enabled()) << "the sphere shows only while the player is occluded";
    // The camera is 0.9 up and the wall halfway to the player, so a ray aimed at height h crosses
    // the wall at about (0.9 + h) / 2. A 0.75 wall stops rays aimed below about 0.6, the later
    // 1.05 wall those below about 1.2.
    engine::GameObject* low = Wall("Low", 0.75f); // blocks the lowest ray only
    Check();
    EXPECT_FALSE(reveal->IsPlayerOccluded());
    EXPECT_FALSE(Revealing());
    engine::Destroy(low);
    engine::GameObject* wall = Wall("Wall", 1.05f); // the lowest two
    Check();
    EXPECT_TRUE(reveal->IsPlayerOccluded());
    EXPECT_TRUE(Revealing());
    EXPECT_TRUE(sphere->enabled());
    EXPECT_EQ(reveal->frontOccluder(), &wall->transform());
    ASSERT_TRUE(reveal->revealTexture());
    EXPECT_EQ(reveal->revealTexture()->width(), camera->pixelWidth());
    EXPECT_EQ(reveal->activeRevealCamera()->gameObject().name(), "Reveal_RevealCamera");
    EXPECT_EQ(reveal->activeRevealCamera()->depth, camera->depth - 1.f);
    engine::MaterialPropertyBlock block;
    // The texture reaches the sphere through its renderer's property block, so it is read back
    // from there and not from the material.
    sphere->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(OcclusionRevealSphere::RevealTextureProperty()).renderTexture,
              reveal->revealTexture());
}

TEST_F(OcclusionRevealTest, ActorsFinishBoostsAndTheSensorNeverOcclude) {
    for (const char* tag : {"Cop", "AI", "FinishLine", "Boost", "ComboCollider", "Ground", "Player"}) {
        // A wall of this size tagged "Obstacle" does reveal in the next test, so here the tag
        // alone makes the difference.
        engine::GameObject* wall = Wall(tag, 1.8f, tag);
        Check();
        EXPECT_FALSE(reveal->IsPlayerOccluded()) << tag;
        EXPECT_FALSE(Revealing()) << tag;
        engine::Destroy(wall);
        Step();
    }
}

TEST_F(OcclusionRevealTest, OccludersHideOnlyDuringTheRevealCamerasPass) {
    engine::GameObject* post = Wall("Post", 1.8f, "Obstacle");
    // The plate has a renderer but no collider, so no ray can hit it; it gets hidden through its
    // parent.
    engine::GameObject* plate = engine::GameObject::Create("Plate");
    plate->transform().SetParent(&post->transform(), false);
    auto* plateRenderer = plate->AddComponent<engine::MeshRenderer>();
    Check();
    ASSERT_TRUE(Revealing());
    engine::RenderSystem& rs = engine::RenderSystem::Of(engine());
    auto* postRenderer = post->GetComponent<engine::MeshRenderer>();
    rs.beginCameraRendering.Raise(*camera);
    EXPECT_TRUE(postRenderer->enabled()) << "the gameplay camera still draws it";
    rs.endCameraRendering.Raise(*camera);
    rs.beginCameraRendering.Raise(*reveal->activeRevealCamera());
    EXPECT_FALSE(postRenderer->enabled());
    EXPECT_FALSE(plateRenderer->enabled()) << "a tagged obstacle is hidden as a whole";
    EXPECT_FALSE(sphere->enabled());
    rs.endCameraRendering.Raise(*reveal->activeRevealCamera());
    EXPECT_TRUE(postRenderer->enabled());
    EXPECT_TRUE(plateRenderer->enabled());
    EXPECT_TRUE(sphere->enabled());
    // A renderer destroyed while hidden is skipped on restore; disabling restores the rest.
    rs.beginCameraRendering.Raise(*reveal->activeRevealCamera());
    engine::DestroyImmediate(plate);
    // No end event is raised for this pass, so the restore checked next has to come from disabling
    // the component.
    reveal->SetEnabled(false);
    EXPECT_TRUE(postRenderer->enabled());
    EXPECT_FALSE(reveal->activeRevealCamera()) << "the created camera is destroyed";
    EXPECT_FALSE(reveal->revealTexture());
}

TEST_F(OcclusionRevealTest, DeathAndTheMapsFlagKeepItOff) {
    Wall("Wall", 1.8f);
    character->SetIsAlive(false);
    Check();
    EXPECT_FALSE(Revealing());
    character->SetIsAlive(true);
    Check();
    EXPECT_FALSE(Revealing()) << "off until the next run";
    reveal->ResetForRun(); // the character's reset and the next Playing re-arm it
    Check();
    EXPECT_TRUE(Revealing());
    // Disabling destroys the created camera, so one found after enabling again could only be new.
    reveal->SetEnabled(false);
    game->map()->occlusionRevealEnabled = false;
    reveal->SetEnabled(true);
    Check();
    EXPECT_FALSE(reveal->activeRevealCamera()) << "a map without the reveal never creates its camera";
}

TEST_F(OcclusionRevealTest, AMissingMaterialIsReportedOnce) {
    reveal->revealMaterial = nullptr;
    Wall("Wall", 1.8f);
    // Counted after the setup, so earlier errors do not matter; the two checks below must add one
    // entry, not two.
    const size_t before = log().Count(engine::LogLevel::Error);
    Check();
    Check();
    EXPECT_FALSE(Revealing());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), before + 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "OcclusionRevealSphere requires a reveal material."));
}

} // namespace
} // namespace player_test
