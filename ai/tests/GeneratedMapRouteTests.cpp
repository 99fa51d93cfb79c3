/*
 * Checks the shipped map templates for what racers need in order to get through them. The fixture
 * registers the component types and loads every map; each test then loops over them. The route
 * test works on the templates themselves and walks the splines as a racer would, one destination
 * after another. The climbing test makes copies of the floor and boxes, builds a navigation mesh
 * from them and asks for a path across each box.
 */
#include "ai/AIClimbableBox.h"
#include "ai/AIPathHandler.h"
#include "game/GameTypes.h"
#include "game/Map.h"
#include "tournament/TournamentTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/ServicesTypes.h"
#include "engine/spline/SplineContainer.h"
#include "engine/spline/SplineTypes.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Karvex {
namespace {

// The map templates written by the map generator, as shipped in assets/Maps.
class GeneratedMapRouteTest : public engine::testing::EngineTest {
protected:
    // The types come first, because the map templates are made of components that the loader has
    // to find by name in the registry.
    void SetUp() override {
        engine::TypeRegistry& r = engine::TypeRegistry::Instance();
        engine::RegisterPhysicsTypes(r);
        engine::RegisterNavigationTypes(r);
        engine::RegisterRenderTypes(r);
        engine::RegisterServicesTypes(r);
        engine::RegisterSplineTypes(r);
        RegisterTournamentTypes(r);
        RegisterGameTypes(r);
        engine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine::Resources::Install(engine());
        maps = engine::Resources::LoadAll<engine::Prefab>("Maps");
        // Without this, a wrong assets directory would leave both loops with nothing to check.
        ASSERT_FALSE(maps.empty());
    }
    std::vector<engine::NamedAsset<engine::Prefab>> maps;
};

TEST_F(GeneratedMapRouteTest, EveryRouteRunsFromTheStartThroughTheFinishWithoutPathErrors) {
    for (const auto& [name, prefab] : maps) {
        SCOPED_TRACE(name);
        engine::GameObject& root = *prefab->root();
        Map* map = root.GetComponent<Map>();
        ASSERT_NE(map, nullptr);
        AIPathHandler* path = map->_AIPathHandler.Get();
        ASSERT_NE(path, nullptr) << "the map names its route";
        ASSERT_TRUE(path->mainSpline().IsValid());
        ASSERT_GE(path->splines().size(), 2u);

        // Every junction has a spline continuing past it.
        for (const engine::SplineHandle& s : path->splines())
            for (const engine::SplineJunction& node : s.GetJunctionsBetween(0.f, 1.f)) {
                bool continues = false;
                // The nearest point's t tells where the junction lies on the connected spline:
                // near 0 for one that starts there, 1 for one that ends there. Anything below 0.98
                // leaves a stretch to run on, and one such spline is enough.
                for (const engine::SplineConnection& c : node.connections)
                    continues = continues || c.spline.GetNearestPoint(node.position).t < 0.98f;
                EXPECT_TRUE(continues) << "junction at z " << node.position.z;
            }

        const engine::Vector3 start = root.transform().Find("playerPos")->position();
        const engine::Vector3 finish = root.transform().Find("winLine")->position();
        EXPECT_NEAR(path->GetRaceProgressAtPosition(start), 0.f, 0.01f);
        // The finish needs to be only in the last tenth, as the route may run on a little past the
        // line.
        EXPECT_GT(path->GetRaceProgressAtPosition(finish), 0.9f);

        // Racers with any branch choice reach the end in a bounded number of steps.
        for (float randomness : {0.f, 1.f}) {
            // Each destination is computed from the one before, so the walk covers the whole route
            // from the start position. It runs once with randomness 0 and once with 1.
            AIDestinationInfo d = path->GetStartProgress(start);
            int steps = 0;
            // The limit turns a route that loops back on itself into a failure: after 200 steps
            // IsEnd is still false and the check below reports it.
            while (!d.IsEnd && steps < 200) {
                d = path->GetNextDestination(d, 1.f, 1.f, randomness);
                ++steps;
            }
            EXPECT_TRUE(d.IsEnd) << "randomness " << randomness;
        }
        // Looked at after both walks, since a path error is only logged as a warning and the walk
        // could still reach the end. The log is not cleared between maps, so an error in one map
        // also fails those after it.
        EXPECT_FALSE(log().Contains(engine::LogLevel::Warning, AIPathHandler::kPathError));
    }
}

TEST_F(GeneratedMapRouteTest, ClimbableBoxLinksAreAcceptedAndCrossTheirBoxes) {
    // Counts the boxes of all maps together. A single map may have none, but if no map had any,
    // nothing would have been tested.
    int boxes = 0;
    for (const auto& [name, prefab] : maps) {
        SCOPED_TRACE(name);
        engine::Transform* group = prefab->root()->transform().Find("ClimbableBoxes");
        ASSERT_NE(group, nullptr);
        // The floor and the boxes under a surface of their own, as the map lays them out.
        engine::GameObject* level = engine::GameObject::Create(name + " level");
        auto* surface = level->AddComponent<engine::NavMeshSurface>();
        surface->SetLayerMask(engine::LayerMask::GetMask({"Ground"}));
        engine::Instantiate(prefab->root()->transform().Find("Floor")->gameObject(), &level->transform());
        engine::GameObject* copy = engine::Instantiate(group->gameObject(), &level->transform());
        Step();
        surface->BuildNavMesh();
        for (AIClimbableBox* box : copy->GetComponentsInChildren<AIClimbableBox>()) {
            ++boxes;
            engine::NavMeshLink* link = box->link();
            ASSERT_NE(link, nullptr);
            const engine::Transform& t = link->transform();
            // The link stores its ends relative to its own transform, so they are turned and moved
            // into world space; scale is not applied. An unrotated link at z 30 with a start point
            // at z -1 begins at z 29.
            const engine::Vector3 a = t.position() + t.rotation() * link->startPoint();
            const engine::Vector3 b = t.position() + t.rotation() * link->endPoint();
            engine::NavMeshPath p;
            engine::NavMesh::CalculatePath(a, b, engine::NavMesh::AllAreas, p);
            // A path that only gets near the other end has a different status, so this fails if
            // the link is not connected to the mesh on both sides.
            ASSERT_EQ(p.status(), engine::NavMeshPathStatus::PathComplete) << box->gameObject().name();
            // Over the box, not around it: about as long as the link itself.
            float length = 0.f;
            // Adds up the straight pieces between corners. For a link 3 m long the sum must stay
            // under 3.5, which a detour along the floor would exceed.
            for (size_t i = 1; i < p.corners().size(); ++i)
                length += (p.corners()[i] - p.corners()[i - 1]).Magnitude();
            EXPECT_LT(length, (b - a).Magnitude() + 0.5f) << box->gameObject().name();
        }
        EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "NavMeshLink"));
        // Removed at once rather than later, so the surface and links of this map are gone before
        // the next level is built.
        engine::DestroyImmediate(level);
    }
    EXPECT_GT(boxes, 0);
}

} // namespace
} // namespace Karvex
