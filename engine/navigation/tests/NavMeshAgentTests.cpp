/*
 * Drives navigation agents through whole simulated frames and checks what a game would see: path
 * state, motion limits, stopping, warping, attaching to the mesh and avoidance. The usual course
 * is to build a mesh, create an agent on it, set a destination, step frames and read the transform
 * back. Several checks read the agent with no step after a change, which pins down that the change
 * is visible at once. The last test runs a crowd twice in separate engines and demands identical
 * end positions.
 */
#include "NavTestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::testing {
namespace {

class NavMeshAgentTest : public NavTest {
protected:
    NavMeshAgent* MakeAgent(Vector3 at, const std::string& name = "Agent") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Frames until the agent meets the reached rule the game uses, or `maxFrames`.
    int RunUntilReached(NavMeshAgent* a, int maxFrames) {
        // The count is 1-based and a timeout gives -1, so a caller asserting a minimum number of
        // frames also catches an agent that never arrives.
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            if (Reached(a))
                return i + 1;
        }
        return -1;
    }
    // Being inside the stopping distance is not enough while a path exists: the velocity must also
    // be exactly zero, so an agent still gliding does not count as arrived.
    static bool Reached(const NavMeshAgent* a) {
        return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance() &&
               (!a->hasPath() || a->velocity().SqrMagnitude() == 0.f);
    }
};

// No frame is stepped here, so the path and its figures must be ready when SetDestination returns
// or when they are read. A separately calculated path between the same points supplies the
// expected values.
TEST_F(NavMeshAgentTest, PathStateIsRightAsSoonAsTheDestinationIsSet) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));

    NavMeshPath expected;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, expected);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(a->remainingDistance(), expected.Length(), 0.01f);
    // The straight line is 10 m long, so a larger distance shows that the detour round the wall is
    // measured and not the gap to the target.
    EXPECT_GT(a->remainingDistance(), 10.f);
    // Corner 0 is the start itself, which makes corner 1 the first point to steer for.
    EXPECT_NEAR(Vector3::Distance(a->steeringTarget(), expected.corners()[1]), 0.f, 0.01f);
    EXPECT_EQ(a->destination(), Vector3(5, 0, 0));
    EXPECT_FALSE(Reached(a));
}

TEST_F(NavMeshAgentTest, ReachesTheDestinationAndStopsWithinStoppingDistance) {
    FloorWithWall();
    // Braking stops at the stopping distance; without it the agent coasts on inside it.
    struct Case {
        const char* name;
        float stopping;
        bool braking;
        float minLeft, maxLeft;
    } cases[] = {{"exact stop, braking", 0.f, true, 0.f, 0.05f},
                 {"stopping distance, braking", 1.f, true, 0.7f, 1.f},
                 {"stopping distance, no braking", 1.f, false, 0.f, 1.f}};
    for (const Case& c : cases) {
        NavMeshAgent* a = MakeAgent({-5, 0, 0}, c.name);
        a->SetStoppingDistance(c.stopping);
        a->SetAutoBraking(c.braking);
        a->SetAvoidancePriority(0);
        ASSERT_TRUE(a->SetDestination({5, 0, 0})) << c.name;
        const int frames = RunUntilReached(a, 60 * 20);
        // At 60 frames a second the 4 s in the message are 240 frames. The bound of 180 leaves
        // slack but still fails an agent that jumps or reports arrival early.
        ASSERT_GT(frames, 60 * 3) << c.name << ": a 14 m path at 3.5 m/s takes over 4 s";
        const float left = Vector3::Distance(a->transform().position(), {5, 0, 0});
        EXPECT_LE(left, c.maxLeft) << c.name;
        // The lower bound tells braking from coasting: with a stopping distance of 1 the braking
        // agent must rest 0.7 to 1 m short, while the other may end anywhere inside.
        EXPECT_GE(left, c.minLeft) << c.name;
        EXPECT_TRUE(a->hasPath()) << c.name << ": the path stays after arriving";
        const Vector3 rest = a->transform().position();
        Step(30);
        EXPECT_EQ(a->transform().position(), rest) << c.name << ": it stays put";
        // The cases share one mesh and one start point, so the finished agent is removed, and a
        // frame stepped, before the next one is made.
        Destroy(&a->gameObject());
        Step();
    }
}

TEST_F(NavMeshAgentTest, SpeedAndAccelerationBoundTheMotion) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-8, 0, -8});
    a->SetSpeed(2.f);
    a->SetAcceleration(4.f);
    a->SetDestination({8, 0, -8});
    Step();
    EXPECT_NEAR(a->velocity().Magnitude(), 4.f / 60.f, 0.01f) << "one frame of acceleration";
    // The desired velocity is at full speed from the first frame; only the actual velocity ramps
    // up, by 4 / 60 = 0.067 m/s in that frame.
    EXPECT_NEAR(a->desiredVelocity().Magnitude(), 2.f, 0.01f);
    // Reaching 2 m/s at 4 m/s² takes 0.5 s, or 30 frames. After 121 frames the agent has gone
    // about 4 of its 16 m, so it is cruising and not yet braking.
    Step(120);
    EXPECT_NEAR(a->velocity().Magnitude(), 2.f, 0.01f);
    EXPECT_GT(a->transform().forward().x, 0.99f) << "updateRotation turns it toward its motion";
}

TEST_F(NavMeshAgentTest, IsStoppedFreezesAndReleases) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-8, 0, -8});
    a->SetDestination({8, 0, -8});
    Step(30);
    a->SetIsStopped(true);
    const Vector3 held = a->transform().position();
    Step(30);
    EXPECT_EQ(a->transform().position(), held);
    // The stop is immediate: neither the position nor the velocity shows any braking phase after
    // the flag is set.
    EXPECT_EQ(a->velocity(), Vector3::Zero());
    EXPECT_TRUE(a->hasPath());
    // Clearing the flag is enough to move on, because the path was kept; no new destination is
    // set.
    a->SetIsStopped(false);
    Step(30);
    EXPECT_GT(a->transform().position().x, held.x + 0.5f);
}

TEST_F(NavMeshAgentTest, WarpRelocatesAndClearsThePath) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    Step(10);
    ASSERT_TRUE(a->Warp({6, 0, 6}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), {6, 0, 6}), 0.f, 0.1f);
    // More frames are stepped to show that nothing left of the old path pulls the agent away from
    // where it was put.
    Step(10);
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), {6, 0, 6}), 0.f, 0.1f);

    // A failed warp is not a no-op: the agent ends up off the mesh, and the next SetDestination is
    // then refused with a warning.
    EXPECT_FALSE(a->Warp({6, 20, 6})) << "nothing under that point";
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 8}));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "placed on a NavMesh"));
}

TEST_F(NavMeshAgentTest, MovingTheTransformRelocatesAndReplans) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    Step(10);
    a->transform().SetPosition({5, 0, 8}); // respawn by code
    Step();
    EXPECT_NEAR(a->transform().position().z, 8.f, 0.2f) << "not dragged back";
    EXPECT_TRUE(a->hasPath());
    // From (5, 0, 8) the goal is 8 m straight ahead, while a path from the old side of the wall
    // would be over 10 m, so 9 separates the two.
    EXPECT_LT(a->remainingDistance(), 9.f) << "the path starts where it was put";
}

TEST_F(NavMeshAgentTest, AgentWakingBeforeTheMeshAttachesWhenItIsBuilt) {
    NavMeshAgent* a = MakeAgent({2, 0, 2});
    Step();
    EXPECT_FALSE(a->isOnNavMesh());
    NavMeshSurface* s = MakeSurface();
    AddFloor(s, {0, 0, 0}, 10.f, 10.f);
    s->BuildNavMesh();
    // Read straight after the build, with no frame in between: the waiting agent needs neither a
    // step nor a call of its own to attach.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({-3, 0, -3}));

    NavMeshAgent* high = MakeAgent({2, 1.5f, 2}, "Airborne");
    EXPECT_FALSE(high->isOnNavMesh()) << "beyond half the agent height";
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath()) << "disabling drops the path";
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongTheMeshWithoutLeavingIt) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-3, 0, 0});
    // Unhindered, this would end at x = 2, beyond the wall. The agent must stay on its own side,
    // with the simulated position and the transform in agreement.
    a->Move({5, 0, 0}); // into the wall
    EXPECT_LE(a->transform().position().x, -0.9f);
    EXPECT_NEAR(a->nextPosition().x, a->transform().position().x, 1e-5f);

    // With position updates off the transform stays put and only nextPosition advances, so the two
    // are checked separately from here on.
    a->SetUpdatePosition(false);
    a->SetDestination({-3, 0, -8});
    const Vector3 fixed = a->transform().position();
    Step(60);
    EXPECT_EQ(a->transform().position(), fixed);
    EXPECT_LT(a->nextPosition().z, -2.f) << "the simulation still runs";
}

TEST_F(NavMeshAgentTest, BadDestinationIsRefused) {
    FloorWithWall();
    NavMeshAgent* a = MakeAgent({-5, 0, 0});
    EXPECT_FALSE(a->SetDestination({Mathf::Infinity, 0, 0}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "non-finite"));
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavMeshAgentTest, AgentsDoNotOverlapAndLowerPriorityYields) {
    NavMeshSurface* s = MakeSurface();
    AddFloor(s, {0, 0, 0}, 30.f, 10.f);
    s->BuildNavMesh();
    NavMeshAgent* boss = MakeAgent({-6, 0, 0}, "Boss");
    // The lanes are just 0.1 m apart in z, so the agents meet almost head-on and one of them has
    // to give way.
    NavMeshAgent* minion = MakeAgent({6, 0, 0.1f}, "Minion");
    boss->SetAvoidancePriority(10);
    minion->SetAvoidancePriority(60);
    boss->SetDestination({6, 0, 0});
    minion->SetDestination({-6, 0, 0.1f});
    float bossDrift = 0.f, closest = 100.f;
    // 420 frames are 7 s. The 12 m trip takes about 3.5 s at 3.5 m/s, which leaves the yielding
    // agent time for its way round.
    for (int i = 0; i < 420; ++i) {
        Step();
        bossDrift = std::max(bossDrift, std::fabs(boss->transform().position().z));
        Vector3 d = boss->transform().position() - minion->transform().position();
        d.y = 0.f;
        closest = std::min(closest, d.Magnitude());
    }
    EXPECT_GE(closest, boss->radius() + minion->radius() - 0.05f);
    EXPECT_LT(bossDrift, 0.01f) << "the higher priority keeps its line";
    EXPECT_GT(boss->transform().position().x, 5.f);
    EXPECT_LT(minion->transform().position().x, -5.f);
}

// Runs a small crowd in its own engine and returns where everyone ended.
std::vector<Vector3> CrowdRun() {
    // Declared before the engine, so it is destroyed after it and is still in place while the
    // engine shuts down.
    ScopedLogCapture quiet;
    Engine engine;
    GameObject* root = GameObject::Create("Map");
    auto* s = root->AddComponent<NavMeshSurface>();
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetParent(&root->transform());
    // The box is 1 m thick and centred at -0.5, which puts its top face, the ground, at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<NavMeshSourceBox>()->SetSize({20, 1, 20});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetParent(&root->transform());
    wall->transform().SetPosition({0, 1, 0});
    wall->AddComponent<NavMeshSourceBox>()->SetSize({1, 2, 12});
    s->BuildNavMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("Agent");
        // Even agents start on the left and odd ones on the right, each heading for the point
        // mirrored through the origin: agent 0 goes from (-6, -3) to (6, 3). Their routes must
        // cross round the wall, which brings avoidance into the result.
        const float side = i % 2 == 0 ? -6.f : 6.f;
        go->transform().SetPosition({side, 0, -3.f + static_cast<float>(i)});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetAvoidancePriority(40 + i);
        a->SetDestination({-side, 0, 3.f - static_cast<float>(i)});
        agents.push_back(a);
    }
    engine.RunFrames(240);
    // Positions are copied out here, before the engine leaves scope at the end of the function.
    std::vector<Vector3> out;
    for (auto* a : agents)
        out.push_back(a->transform().position());
    return out;
}

TEST(NavMeshDeterminism, IdenticalRunsGiveIdenticalPositions) {
    const std::vector<Vector3> first = CrowdRun();
    const std::vector<Vector3> second = CrowdRun();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
    // Two crowds that never moved would match as well, so agent 0 must have left its start point.
    EXPECT_NE(first[0], Vector3(-6, 0, -3)) << "the agents moved";
}

} // namespace
} // namespace engine::testing
