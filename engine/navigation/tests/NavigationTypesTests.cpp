/*
 * Checks that navigation components can be described in prefab JSON, both when the values are good
 * and when they are not. The first test writes a small arena, loads and instantiates it, compares
 * the clone's fields with the JSON, then builds the surface and lets the agent walk across. The
 * second feeds single bad fields to the loader and expects messages that name the field. Both
 * depend on the fixture having registered the component types before anything is loaded.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/testing/ScratchAssetsTest.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class NavigationTypesTest : public testing::ScratchAssetsTest {
protected:
    NavigationTypesTest() : ScratchAssetsTest("navigation-types") {
        // Physics types are needed as well, because the arena's floor is a BoxCollider.
        RegisterPhysicsTypes(TypeRegistry::Instance());
        RegisterNavigationTypes(TypeRegistry::Instance());
    }
};

// A floor collider under a surface, a bot agent in one corner and a link and an obstacle placed
// out of the bot's way.
const char* kArena = R"({"root": {"name": "Arena", "components": [
    {"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "tileSize": 32, "collectObjects": "Children",
                                          "ignoreNavMeshObstacle": true}}
  ],
  "children": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Pit", "transform": {"position": [8, 0, -8]},
     "components": [{"type": "NavMeshModifier", "fields": {"overrideArea": true, "area": 3}},
                    {"type": "NavMeshObstacle", "fields": {"shape": "Capsule", "radius": 0.7, "carving": true}}]},
    {"name": "Jump", "components": [{"type": "NavMeshLink", "fields": {"startPoint": [-8, 0, 8],
                                                                      "endPoint": [-6, 0, 8], "width": 1.5,
                                                                      "bidirectional": false}}]},
    {"name": "Bot", "transform": {"position": [-6, 0, -6]},
     "components": [{"type": "NavMeshAgent", "fields": {"speed": 6, "acceleration": 40, "angularSpeed": 720,
                                                       "stoppingDistance": 0.1, "radius": 0.3, "height": 1.8,
                                                       "avoidancePriority": 10, "autoBraking": false,
                                                       "obstacleAvoidanceType": "NoObstacleAvoidance",
                                                       "areaMask": 7}}]}
  ]
}})";

// Follows one template from text to a moving agent. The floor collider spans -10 to 10 in x and z
// with its top at y = 0, so the bot's start at (-6, -6) and its goal at (6, 6) both lie 4 m inside
// the edge.
TEST_F(NavigationTypesTest, InstancedTemplateBuildsASurfaceItsAgentCrosses) {
    Write("Arena.prefab.json", kArena);
    auto prefab = Resources::Load<Prefab>("Arena");
    // On failure this prints the latest log entry, with a guard for an empty log, so the loader's
    // reason appears in the test output.
    ASSERT_TRUE(prefab) << (log().entries().empty() ? "" : log().entries().back().message);
    GameObject* arena = Instantiate(*prefab->root());

    auto* surface = arena->GetComponent<NavMeshSurface>();
    // Find's result is used without a check, so the child names here must match those in the JSON.
    GameObject& bot = arena->transform().Find("Bot")->gameObject();
    auto* agent = bot.GetComponent<NavMeshAgent>();
    auto* modifier = arena->transform().Find("Pit")->gameObject().GetComponent<NavMeshModifier>();
    auto* obstacle = arena->transform().Find("Pit")->gameObject().GetComponent<NavMeshObstacle>();
    auto* link = arena->transform().Find("Jump")->gameObject().GetComponent<NavMeshLink>();
    // Each component is checked before use, so a type that failed to come through ends the test
    // here instead of crashing it below.
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(modifier, nullptr);
    ASSERT_NE(obstacle, nullptr);
    ASSERT_NE(link, nullptr);

    // The clone holds the template's values, not the defaults.
    EXPECT_FLOAT_EQ(surface->agentRadius(), 0.4f);
    EXPECT_EQ(surface->tileSize(), 32);
    EXPECT_FLOAT_EQ(agent->speed(), 6.f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 720.f);
    EXPECT_FLOAT_EQ(agent->height(), 1.8f);
    EXPECT_EQ(agent->avoidancePriority(), 10);
    EXPECT_FALSE(agent->autoBraking());
    EXPECT_EQ(agent->obstacleAvoidanceType(), ObstacleAvoidanceType::NoObstacleAvoidance);
    EXPECT_EQ(agent->areaMask(), 7);
    EXPECT_TRUE(modifier->overrideArea());
    EXPECT_EQ(modifier->area(), 3);
    EXPECT_EQ(obstacle->shape(), NavMeshObstacleShape::Capsule);
    EXPECT_TRUE(obstacle->carving());
    EXPECT_FLOAT_EQ(link->width(), 1.5f);
    EXPECT_FALSE(link->bidirectional());

    EXPECT_FALSE(surface->hasData()) << "a template carries settings, not navigation data";
    // The build follows instantiation because the surface collects its children, and the floor has
    // to be among them.
    surface->BuildNavMesh();
    ASSERT_TRUE(surface->hasData());
    // The agent is given one step after the build before it is asked whether it stands on the
    // mesh.
    Step();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({6.f, 0.f, 6.f}));
    // The straight way is about 17 m, or some 2.8 s at speed 6. Five seconds therefore leave room
    // for speeding up and settling. The pit and the jump lie well away from this diagonal.
    Advance(5.0);
    const Vector3 at = bot.transform().position();
    // The 0.3 tolerance is wider than the stopping distance of 0.1 set in the JSON, so halting
    // just short of the goal still passes.
    EXPECT_NEAR(at.x, 6.f, 0.3f);
    EXPECT_NEAR(at.z, 6.f, 0.3f);
    // The agent's own idea of the distance left must agree with the measured position.
    EXPECT_LT(agent->remainingDistance(), 0.3f);
}

TEST_F(NavigationTypesTest, BadSettingsFailTheLoadNamingTheField) {
    // Each row breaks one rule. The first mesh row has a whole triangle but a single vertex, so
    // index 1 is the first one out of range; the second has valid indices, but two of them make no
    // triangle. Area 16 is the first value past the top of its range. Where the expected text
    // stops after the field name, the row fixes the place of the fault and not its wording.
    const struct {
        const char* component;
        const char* fields;
        const char* message;
    } cases[] = {
        {"NavMeshAgent", R"({"speed": -1})",
         "field 'components[0].NavMeshAgent.speed': must be a finite number"},
        {"NavMeshAgent", R"({"avoidancePriority": 120})",
         "field 'components[0].NavMeshAgent.avoidancePriority': must be 0..99, got 120"},
        {"NavMeshAgent", R"({"obstacleAvoidanceType": "Perfect"})",
         "field 'components[0].NavMeshAgent.obstacleAvoidanceType'"},
        {"NavMeshSurface", R"({"agentRadius": 0})", "field 'components[0].NavMeshSurface.agentRadius'"},
        {"NavMeshSurface", R"({"tileSize": 8})",
         "field 'components[0].NavMeshSurface.tileSize': must be 16..1024 voxels, got 8"},
        {"NavMeshSurface", R"({"collectObjects": "Volume"})",
         "field 'components[0].NavMeshSurface.collectObjects'"},
        {"NavMeshLink", R"({"area": 16})",
         "field 'components[0].NavMeshLink.area': area 16 is outside 0..15"},
        {"NavMeshModifier", R"({"area": -1})", "field 'components[0].NavMeshModifier.area'"},
        {"NavMeshObstacle", R"({"radius": -0.5})", "field 'components[0].NavMeshObstacle.radius'"},
        {"NavMeshSourceMesh", R"({"vertices": [[0, 0, 0]], "indices": [0, 1, 2]})",
         "field 'components[0].NavMeshSourceMesh.indices': index 1 is outside the 1 vertices"},
        {"NavMeshSourceMesh", R"({"vertices": [[0, 0, 0], [1, 0, 0]], "indices": [0, 1]})",
         "field 'components[0].NavMeshSourceMesh.indices': 2 indices are not whole triangles"},
    };
    for (const auto& c : cases)
        ExpectComponentRefused(c.component, c.fields, c.message);
}

} // namespace
} // namespace engine
