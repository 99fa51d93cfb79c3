/*
 * Checks that a climbable box makes a navigation link over itself, so that agents can path across
 * an obstacle the baked mesh stops at. The fixture lays a floor under a navigation surface, and
 * the tests add a box, step a frame so that the link appears, then read its geometry or ask for a
 * path. Path status serves as the proof: partial without the link, complete with it.
 */
#include "ai/AIClimbableBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace Karvex {
namespace {

using engine::Vector3;

// An 8 m wide corridor of "Ground" closed by a box as wide as the corridor, 2 m high and deep:
// the mesh reaches the box's faces on both sides but does not cross it.
class AIClimbableBoxTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        // A missing layer gives -1, which cannot be assigned to an object, so the set-up stops
        // there.
        ground = engine::LayerMask::NameToLayer("Ground");
        ASSERT_GE(ground, 0);
        level = engine::GameObject::Create("Level");
        surface = level->AddComponent<engine::NavMeshSurface>();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform().SetParent(&level->transform());
        // With a height of 1 and its centre at -0.5, the floor's top lies at y = 0. It covers x
        // from -4 to 4 and z from -15 to 15.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->SetLayer(ground);
        floor->AddComponent<engine::BoxCollider>()->SetSize({8, 1, 30});
    }
    engine::GameObject* MakeBox(Vector3 at, const char* name = "Box") {
        engine::GameObject* box = engine::PrimitiveMeshes::CreatePrimitive(engine::PrimitiveType::Cube, name);
        box->transform().SetParent(&level->transform());
        box->transform().SetPosition(at);
        // A unit cube scaled to the full 8 m of the floor, so there is no way round it. Centred at
        // y = 1 it stands on the floor and reaches 2 m.
        box->transform().SetLocalScale({8, 2, 2});
        box->SetLayer(ground); // its own collider is on the probed layer too
        // Adds a collider only when the primitive came without one, so the box never carries two.
        if (!box->GetComponent<engine::BoxCollider>())
            box->AddComponent<engine::BoxCollider>();
        return box;
    }
    // A target the mesh cannot reach still yields a path, to the nearest point it can, so the
    // status and not the mere existence of a path tells the cases apart.
    static engine::NavMeshPathStatus Status(Vector3 from, Vector3 to) {
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path);
        return path.status();
    }

    int ground = -1;
    engine::GameObject* level = nullptr;
    engine::NavMeshSurface* surface = nullptr;
};

TEST_F(AIClimbableBoxTest, LinkOverTheBoxConnectsTheMeshAndLeavesWithTheBox) {
    engine::GameObject* box = MakeBox({0, 1, 0});
    auto* climbable = box->AddComponent<AIClimbableBox>();
    // The box is 2 m deep and 8 m wide: each end lies at 1 + 0.5 = 1.5 m from the centre, and the
    // width is 8 - 1 = 7 m.
    climbable->_linkLengthOffset = 0.5f;
    climbable->_linkSizeOffset = -1.f;
    surface->BuildNavMesh();
    const Vector3 front{0, 0, -6}, back{0, 0, 6};
    // The baseline: without it, the complete path below could come from a mesh that already
    // crossed the box.
    ASSERT_EQ(Status(front, back), engine::NavMeshPathStatus::PathPartial);
    EXPECT_EQ(climbable->link(), nullptr) << "made before the first frame, not at once";

    Step();
    engine::NavMeshLink* link = climbable->link();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->transform().parent(), &box->transform());
    EXPECT_TRUE(link->bidirectional());
    EXPECT_NEAR(link->transform().position().y, 0.f, 1e-3f) << "on the floor under the box";
    EXPECT_NEAR(link->startPoint().z, 1.5f, 1e-4f);
    EXPECT_NEAR(link->endPoint().z, -1.5f, 1e-4f);
    EXPECT_NEAR(link->width(), 7.f, 1e-4f);
    EXPECT_EQ(Status(front, back), engine::NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Status(back, front), engine::NavMeshPathStatus::PathComplete);

    engine::Destroy(box);
    Step();
    // The mesh is not baked again, so it still has the gap where the box stood. A partial path
    // therefore shows that the link went away with its box.
    EXPECT_EQ(Status(front, back), engine::NavMeshPathStatus::PathPartial);
}

TEST_F(AIClimbableBoxTest, LinkHeightByMode) {
    const struct {
        const char* name;
        Vector3 at;
        bool manual;
        float manualHeight;
        float expectedY;
    } cases[] = {
        {"OnGround", {0, 1, 0}, false, 0.f, 0.f},
        {"NoGroundWithinItsHeight", {0, 5, 0}, false, 0.f, 5.f},
        {"Manual", {0, 1, 0}, true, 0.75f, 1.75f},
    };
    // Expected heights: the box at y = 1 finds the floor at 0; at y = 5 its underside is at 4,
    // farther from the floor than its own 2 m, so the link stays at the centre; manual mode gives
    // 1 + 0.75 = 1.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* box = MakeBox(c.at, c.name);
        auto* climbable = box->AddComponent<AIClimbableBox>();
        climbable->_isGenerateManual = c.manual;
        climbable->_manualHeight = c.manualHeight;
        Step();
        ASSERT_NE(climbable->link(), nullptr);
        EXPECT_NEAR(climbable->link()->transform().position().y, c.expectedY, 1e-3f);
        engine::Destroy(box);
        // Destroy takes effect at the end of the frame. Without this step the old box, which is on
        // the probed layer, would still be there for the next case.
        Step();
    }
}

} // namespace
} // namespace Karvex
