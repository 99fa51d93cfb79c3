/*
 * Changes a finished navigation mesh at run time and checks that paths and agents follow.
 * Obstacles that carve close a doorway, and links bridge the gap between two separate floors. Most
 * tests ask for a path status before and after a change, where a complete path means the route is
 * open and a partial one means it is cut. The agent tests then step frames to see the same changes
 * acted on: waiting at a closed door, or crossing a link by itself or under the game's control.
 */
#include "NavTestScene.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshObstacle.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace engine::testing {
namespace {

class NavMeshDynamicTest : public NavTest {
protected:
    // A floor split by a wall with a 2 m doorway at z = 0.
    void WallWithDoor() {
        NavMeshSurface* s = MakeSurface();
        AddFloor(s, {0, 0, 0}, 20.f, 20.f);
        // Each wall is 9 m long and centred 5.5 m out, so they cover z from -10 to -1 and from 1
        // to 10, leaving the doorway between them.
        AddBox(s, {0, 1, -5.5f}, {1, 2, 9}, "WallSouth");
        AddBox(s, {0, 1, 5.5f}, {1, 2, 9}, "WallNorth");
        s->BuildNavMesh();
    }
    // Two floors 4 m apart: x in [-10, -2] and [2, 10].
    void TwoIslands() {
        NavMeshSurface* s = MakeSurface();
        AddFloor(s, {-6, 0, 0}, 8.f, 8.f);
        AddFloor(s, {6, 0, 0}, 8.f, 8.f);
        s->BuildNavMesh();
    }
    // A fresh path object is used for each query, so no status can carry over from an earlier one.
    static NavMeshPathStatus Status(Vector3 from, Vector3 to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        return path.status();
    }
    NavMeshObstacle* MakeObstacle(Vector3 at, bool carving) {
        GameObject* go = GameObject::Create("Door");
        go->transform().SetPosition(at);
        auto* o = go->AddComponent<NavMeshObstacle>();
        // 1 by 2 by 2 m fills the doorway exactly when centred at (0, 1, 0), which is where the
        // door tests place it.
        o->SetSize({1, 2, 2});
        o->SetCarving(carving);
        return o;
    }
    // The end points are offsets in the link object's own frame, so moving or turning the object
    // moves both ends.
    NavMeshLink* MakeLink(Vector3 at, Vector3 start, Vector3 end) {
        GameObject* go = GameObject::Create("Link");
        go->transform().SetPosition(at);
        auto* l = go->AddComponent<NavMeshLink>();
        l->SetStartPoint(start);
        l->SetEndPoint(end);
        return l;
    }
};

TEST_F(NavMeshDynamicTest, CarvingObstacleClosesTheDoorAndRemovalReopensIt) {
    WallWithDoor();
    const Vector3 a{-5, 0, 0}, b{5, 0, 0};
    ASSERT_EQ(Status(a, b), NavMeshPathStatus::PathComplete);

    NavMeshObstacle* door = MakeObstacle({0, 1, 0}, true);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathPartial) << "seen by the very next query";

    door->SetEnabled(false);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathComplete);
    door->SetEnabled(true);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);
    door->transform().SetPosition({0, 1, 8}); // slid out of the doorway
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathComplete);
    // Put back into the doorway first: otherwise the path would already be open and removing the
    // obstacle would prove nothing. Unlike the other changes, the removal gets a frame before it
    // is checked.
    door->transform().SetPosition({0, 1, 0});
    Destroy(&door->gameObject());
    Step();
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshDynamicTest, NonCarvingObstacleLeavesThePathOpen) {
    WallWithDoor();
    MakeObstacle({0, 1, 0}, false);
    EXPECT_EQ(Status({-5, 0, 0}, {5, 0, 0}), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshDynamicTest, AgentReplansWhenTheDoorCloses) {
    WallWithDoor();
    GameObject* go = GameObject::Create("Agent");
    go->transform().SetPosition({-5, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetDestination({5, 0, 0});
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    MakeObstacle({0, 1, 0}, true);
    // The agent is not told to replan and no frame has passed, yet its status must already show
    // the closed door.
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    Step(300);
    // The near face of the wall is at x = -0.5. The 300 frames are 5 s, ample for the 5 m walk, so
    // an agent able to slip through would have done so.
    EXPECT_LT(agent->transform().position().x, -0.5f) << "it waits at the closed door";
}

TEST_F(NavMeshDynamicTest, LinkAddedAtRunTimeConnectsTwoIslands) {
    TwoIslands();
    const Vector3 a{-6, 0, 0}, b{6, 0, 0};
    ASSERT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);
    // The islands end at x = -2 and x = 2. The link ends lie half a metre further in, because the
    // mesh stops short of a floor's edge by the agent's radius.
    NavMeshLink* link = MakeLink({0, 0, 0}, {-2.5f, 0, 0}, {2.5f, 0, 0});
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Status(b, a), NavMeshPathStatus::PathComplete) << "bidirectional";

    // One way means from start to end, so only the query from b to a loses its route.
    link->SetBidirectional(false);
    EXPECT_EQ(Status(b, a), NavMeshPathStatus::PathPartial);
    // Restored before the link is disabled, so the partial status that follows can come only from
    // the disabling.
    link->SetBidirectional(true);
    link->SetEnabled(false);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshDynamicTest, LinkSpanningUpToOneTileConnectsALongerOneIsRefusedByName) {
    // The first case needs a 10 m link to be allowed under the default settings; if the limit
    // dropped below that, the table would no longer test what its names say.
    ASSERT_GT(NavMeshLink::MaxSpan(NavMeshBuildSettings{}), 10.f);
    struct Case {
        const char* name;
        float gap;  // between the two islands of the case
        float ends; // distance between the link's ends
        bool connects;
    };
    const Case cases[] = {
        {"WithinOneTile", 8.f, 10.f, true},
        {"LongerThanATile", 12.f, 14.f, false},
    };
    // Each case gets its own pair of islands, 30 m apart along z, on one mesh.
    NavMeshSurface* s = MakeSurface();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // With a gap of 8, half is 4 and the floors cover 4 to 16 m on either side. The 10 m link
        // then ends at 5, one metre in from each edge.
        const float half = cases[i].gap * 0.5f, z = 30.f * static_cast<float>(i);
        AddFloor(s, {-half - 6.f, 0, z}, 12.f, 8.f);
        AddFloor(s, {half + 6.f, 0, z}, 12.f, 8.f);
    }
    s->BuildNavMesh();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const float half = c.gap * 0.5f, z = 30.f * static_cast<float>(i);
        const Vector3 a{-half - 3.f, 0, z}, b{half + 3.f, 0, z};
        ASSERT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);
        NavMeshLink* link = MakeLink({0, 0, z}, {-c.ends * 0.5f, 0, 0}, {c.ends * 0.5f, 0, 0});
        // Named before the query, because the refusal is expected in the log with this name in
        // quotes. Distinct names keep one case's message from satisfying the other's check.
        link->gameObject().SetName(c.name);
        EXPECT_EQ(Status(a, b) == NavMeshPathStatus::PathComplete, c.connects);
        EXPECT_EQ(log().Contains(LogLevel::Error, std::string("'") + c.name + "'"), !c.connects);
    }
}

TEST_F(NavMeshDynamicTest, LinkEndsFollowTheObjectsFrameWithoutScale) {
    TwoIslands();
    GameObject* parent = GameObject::Create("Box");
    parent->transform().SetLocalScale({3, 3, 3});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    NavMeshLink* link = MakeLink({0, 0, 0}, {0, 0, -2.5f}, {0, 0, 2.5f}); // local z becomes world x
    // Passing false keeps the local values, so the link takes on the parent's turn. Without the
    // turn both ends would hang in the gap at x = 0; with the scale they would be 15 m apart,
    // longer than the 14 m link refused in the span test.
    link->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(Status({-6, 0, 0}, {6, 0, 0}), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshDynamicTest, AgentCrossesAWideLinkByItself) {
    TwoIslands();
    NavMeshLink* link = MakeLink({0, 0, 0}, {-2.5f, 0, 0}, {2.5f, 0, 0});
    // Four metres of width reach 2 m to each side of the link's line, so the agent's lane at z =
    // 1.5 lies within it.
    link->SetWidth(4.f);
    GameObject* go = GameObject::Create("Racer");
    go->transform().SetPosition({-6, 0, 1.5f});
    auto* agent = go->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({6, 0, 1.5f}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

    bool sawLink = false;
    // Ends on arrival or after 600 frames. The checks inside run only on frames spent on the link,
    // so the flag is needed to show that they ran at all.
    for (int i = 0; i < 600 && agent->remainingDistance() > 0.05f; ++i) {
        Step();
        if (agent->isOnOffMeshLink()) {
            const OffMeshLinkData data = agent->currentOffMeshLinkData();
            EXPECT_TRUE(data.valid);
            EXPECT_EQ(data.ownerInstanceID, link->GetInstanceID());
            EXPECT_LT(data.startPos.x, -2.f);
            EXPECT_GT(data.endPos.x, 2.f);
            EXPECT_NEAR(data.startPos.z, 1.5f, 1.f) << "crosses near its own lane, not the link's middle";
            sawLink = true;
        }
    }
    EXPECT_TRUE(sawLink);
    EXPECT_NEAR(Vector3::Distance(agent->transform().position(), {6, 0, 1.5f}), 0.f, 0.1f);
}

TEST_F(NavMeshDynamicTest, WithoutAutoTraverseTheGameCompletesTheLink) {
    TwoIslands();
    MakeLink({0, 0, 0}, {-2.5f, 0, 0}, {2.5f, 0, 0});
    GameObject* go = GameObject::Create("Agent");
    go->transform().SetPosition({-6, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetAutoTraverseOffMeshLink(false);
    agent->SetDestination({6, 0, 0});
    int frames = 0;
    // Running out of frames also ends this loop, so the assertion after it is what tells reaching
    // the link from timing out.
    while (!agent->isOnOffMeshLink() && frames++ < 600)
        Step();
    ASSERT_TRUE(agent->isOnOffMeshLink());
    const Vector3 waiting = agent->transform().position();
    Step(30);
    EXPECT_EQ(agent->transform().position(), waiting) << "waits on the link";
    EXPECT_TRUE(agent->isOnOffMeshLink());

    // Completing the link puts the agent on the far island at once, as the position is read with
    // no frame between. The remaining steps are the ordinary walk to the goal.
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_GT(agent->transform().position().x, 2.f);
    Step(180);
    EXPECT_NEAR(Vector3::Distance(agent->transform().position(), {6, 0, 0}), 0.f, 0.1f);
}

} // namespace
} // namespace engine::testing
