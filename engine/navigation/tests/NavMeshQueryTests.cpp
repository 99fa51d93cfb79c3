/*
 * Tests building navigation meshes from scene geometry and the static queries on the result:
 * paths, nearest points, raycasts, closest edges, areas and costs. A test places boxes, colliders
 * or triangles under a surface, builds, then compares query results with positions worked out from
 * the layout. Many queries run from tables whose rows pair an input with its expected outcome,
 * failures included. Tolerances are needed because the mesh is made from voxels, and its borders
 * lie an agent radius inside the real edges.
 */
#include "NavTestScene.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testing {
namespace {

using NavMeshBuild = NavTest;
using NavMeshQueries = NavTest;

TEST_F(NavMeshBuild, SurfaceHasDataOnlyAfterBuildingSomething) {
    NavMeshSurface* s = MakeSurface();
    // Building with nothing to build from is not fatal: it logs a warning and leaves the surface
    // without data, and the same surface can be built again later.
    s->BuildNavMesh();
    EXPECT_FALSE(s->hasData());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "no geometry"));

    AddFloor(s, {0, 0, 0}, 10.f, 10.f);
    s->BuildNavMesh();
    EXPECT_TRUE(s->hasData());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.5f, NavMesh::AllAreas));

    s->RemoveData();
    EXPECT_FALSE(s->hasData());
    // Same query as before the removal, so the changed answer shows that the data has left the
    // shared mesh and not just the component.
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshBuild, PhysicsCollidersAreBuildSources) {
    GameObject* root = GameObject::Create("Map");
    NavMeshSurface* s = root->AddComponent<NavMeshSurface>();
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetParent(&root->transform());
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->transform().SetParent(&root->transform());
    // The trigger has the floor's size and height but covers x from 15 to 25, well apart from the
    // floor's -5 to 5, so ground found there could come only from the trigger.
    trigger->transform().SetPosition({20, -0.5f, 0});
    auto* t = trigger->AddComponent<BoxCollider>();
    t->SetSize({10, 1, 10});
    t->SetIsTrigger(true);
    s->BuildNavMesh();

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, hit, 0.5f, NavMesh::AllAreas))
        << "triggers are not ground";
}

TEST_F(NavMeshBuild, SurfacesOfOneAgentTypeMergeIntoOneMesh) {
    NavMeshSurface* a = MakeSurface("A");
    // The two floors meet at x = 0 but belong to separate surfaces built one after the other. A
    // complete path across shows that the second build was joined to the first.
    AddFloor(a, {-5, 0, 0}, 10.f, 6.f);
    NavMeshSurface* b = MakeSurface("B");
    AddFloor(b, {5, 0, 0}, 10.f, 6.f);
    a->BuildNavMesh();
    b->BuildNavMesh();

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);

    b->SetEnabled(false); // a disabled surface leaves the mesh
    // The target now has no mesh under it, yet the call still succeeds: an unreachable target
    // gives a partial path, not a failure.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshBuild, SourceMeshRefusesBrokenTriangles) {
    GameObject* go = GameObject::Create("Mesh");
    auto* m = go->AddComponent<NavMeshSourceMesh>();
    // These valid triangles come first so that the refused calls have something to leave
    // untouched.
    ASSERT_TRUE(m->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_FALSE(m->SetTriangles({{0, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "outside the 1 vertices"));
    // Both indices are in range here, so only the count, which is not a multiple of three, can be
    // the reason for refusal.
    EXPECT_FALSE(m->SetTriangles({{0, 0, 0}, {0, 0, 1}}, {0, 1}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "not whole triangles"));
    EXPECT_EQ(m->indices().size(), 3u) << "the old triangles are kept";
}

TEST_F(NavMeshBuild, SourceMeshWithEngineWindingIsWalkable) {
    NavMeshSurface* s = MakeSurface();
    // The mesh is a flat 10 by 10 m sheet of two triangles sharing the diagonal from vertex 0 to
    // vertex 2. It has no thickness, so the ground depends on which way those faces point.
    GameObject* go = GameObject::Create("Ground");
    go->transform().SetParent(&s->transform());
    // Clockwise seen from above: the face points up.
    go->AddComponent<NavMeshSourceMesh>()->SetTriangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}},
                                                        {0, 1, 2, 0, 2, 3});
    s->BuildNavMesh();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshQueries, PathGoesAroundTheWall) {
    FloorWithWall();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const auto& c = path.corners();
    // Start, goal and at least one bend: two corners would mean a straight line through the wall.
    ASSERT_GE(c.size(), 3u);
    EXPECT_NEAR(c.front().x, -5.f, 0.05f);
    EXPECT_NEAR(c.back().x, 5.f, 0.05f);
    bool passesEnd = false;
    for (const Vector3& p : c) {
        EXPECT_NEAR(p.y, 0.f, 0.2f);
        passesEnd |= std::fabs(p.z) > 6.f;
    }
    EXPECT_TRUE(passesEnd) << "a corner must round an end of the wall";
    // The shortest way goes up to a wall end and down again. With the bend about 6.4 m out, each
    // half is hypot(5, 6.4) = 8.1 m, so some 16.2 m in all, less 0.5 m of tolerance.
    EXPECT_GT(path.Length(), 2.f * std::hypot(5.f, 6.4f) - 0.5f);
}

TEST_F(NavMeshQueries, PathStatusTable) {
    NavMeshSurface* s = FloorWithWall();
    // The helper has already built its surface, so the island enters the mesh only with the second
    // build below.
    AddFloor(s, {30, 0, 0}, 6.f, 6.f); // an island nothing reaches
    s->BuildNavMesh();
    // The rows keep two kinds of trouble apart. A target that is off the mesh or cut off still
    // gives a path, though a partial one; a source off the mesh gives none.
    struct Case {
        const char* name;
        Vector3 from, to;
        bool found;
        NavMeshPathStatus status;
    } cases[] = {
        {"reachable", {-5, 0, 0}, {5, 0, 5}, true, NavMeshPathStatus::PathComplete},
        {"target slightly off the mesh edge",
         {-5, 0, 0},
         {5, 0, 9.8f},
         true,
         NavMeshPathStatus::PathComplete},
        {"target on an island", {-5, 0, 0}, {30, 0, 0}, true, NavMeshPathStatus::PathPartial},
        {"target inside the wall", {-5, 0, 0}, {0, 0, 0}, true, NavMeshPathStatus::PathPartial},
        {"target far above", {-5, 0, 0}, {5, 4, 0}, true, NavMeshPathStatus::PathPartial},
        {"source in the air", {-5, 5, 0}, {5, 0, 0}, false, NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path), c.found) << c.name;
        EXPECT_EQ(path.status(), c.status) << c.name;
        // Corners exist exactly when a path was found, so partial paths have them too.
        EXPECT_EQ(path.corners().empty(), !c.found) << c.name;
    }

    NavMeshPath toIsland;
    NavMesh::CalculatePath({-5, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, toIsland);
    // The floor ends at x = 10 and the mesh about 0.5 m before it, so 9.5 is as near to the island
    // as a path can get.
    EXPECT_NEAR(toIsland.corners().back().x, 9.5f, 0.3f) << "ends at the nearest reachable point";
}

TEST_F(NavMeshQueries, SamplePositionTable) {
    FloorWithWall();
    // The radius is a true distance: a point 0.9 m above the floor is out of reach at 0.8. The
    // mask ~1 clears bit 0, the only area on this floor, so nothing is left to find.
    struct Case {
        const char* name;
        Vector3 at;
        float radius;
        int mask;
        bool found;
    } cases[] = {
        {"on the floor", {3, 0, 3}, 0.5f, NavMesh::AllAreas, true},
        {"above the floor within reach", {3, 0.8f, 3}, 1.f, NavMesh::AllAreas, true},
        {"above the floor out of reach", {3, 3.f, 3}, 1.f, NavMesh::AllAreas, false},
        {"box reach but not true distance", {3, 0.9f, 3}, 0.8f, NavMesh::AllAreas, false},
        {"inside the wall, small radius", {0, 0, 0}, 0.5f, NavMesh::AllAreas, false},
        {"inside the wall, large radius", {0, 0, 0}, 2.f, NavMesh::AllAreas, true},
        {"area excluded", {3, 0, 3}, 0.5f, ~1, false},
        {"zero radius", {3, 0, 3}, 0.f, NavMesh::AllAreas, false},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.at, hit, c.radius, c.mask), c.found) << c.name;
        EXPECT_EQ(hit.hit, c.found) << c.name;
        if (c.found) {
            EXPECT_LE(hit.distance, c.radius) << c.name;
            EXPECT_NEAR(hit.position.y, 0.f, 0.2f) << c.name;
            // The mask holds one bit for the area that was hit, and area 0 gives 1 << 0 = 1.
            EXPECT_EQ(hit.mask, 1) << c.name;
        }
    }
    NavMeshHit wall;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, wall, 2.f, NavMesh::AllAreas));
    // The point at the middle of the wall can only snap to mesh beyond the wall face plus the
    // agent radius, near x = 1 or x = -1; 0.9 allows for voxel rounding.
    EXPECT_GE(std::fabs(wall.position.x), 0.9f) << "walls are kept an agent radius away";
}

TEST_F(NavMeshQueries, RaycastTable) {
    FloorWithWall();
    // Raycast returns true when something blocks the line. A clear ray still fills in the
    // position, which is then the target itself, hence 5 in the first row.
    struct Case {
        const char* name;
        Vector3 from, to;
        bool blocked;
        float hitX;
    } cases[] = {
        {"clear line past the wall", {-5, 0, -8}, {5, 0, -8}, false, 5.f},
        {"into the wall", {-5, 0, 0}, {5, 0, 0}, true, -1.f},
        {"into the floor's edge", {0, 0, -8}, {15, 0, -8}, true, 9.5f},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::Raycast(c.from, c.to, hit, NavMesh::AllAreas), c.blocked) << c.name;
        EXPECT_EQ(hit.hit, c.blocked) << c.name;
        EXPECT_NEAR(hit.position.x, c.hitX, 0.15f) << c.name;
        if (c.blocked) {
            // The blocked rows travel toward positive x, so the normal, which faces back along the
            // ray, is -1 in x for each of them.
            EXPECT_NEAR(hit.normal.x, -1.f, 0.05f) << c.name;
        }
    }
    // A start point off the mesh counts as blocked on the spot, and the reported position is the
    // start exactly as given, not snapped to the mesh.
    NavMeshHit off;
    EXPECT_TRUE(NavMesh::Raycast({-5, 10, 0}, {5, 0, 0}, off, NavMesh::AllAreas))
        << "blocked where it stands";
    EXPECT_EQ(off.position, Vector3(-5, 10, 0));
}

TEST_F(NavMeshQueries, FindClosestEdgeTable) {
    FloorWithWall();
    // Distances run to the border of the mesh, not to the wall or floor edge itself. From x = -3
    // the border is near -1, giving 2; from z = 8.5 it is near 9.5, giving 1. The normal points
    // from the border back into the mesh.
    struct Case {
        const char* name;
        Vector3 from;
        bool found;
        float distance;
        Vector3 normal;
    } cases[] = {
        {"near the wall", {-3, 0, 0}, true, 2.f, {-1, 0, 0}},
        {"near the floor's edge", {-3, 0, 8.5f}, true, 1.f, {0, 0, -1}},
        {"off the mesh", {-3, 6, 0}, false, 0.f, {}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::FindClosestEdge(c.from, hit, NavMesh::AllAreas), c.found) << c.name;
        if (!c.found)
            continue;
        EXPECT_NEAR(hit.distance, c.distance, 0.15f) << c.name;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 0.05f) << c.name;
        EXPECT_NEAR(hit.normal.z, c.normal.z, 0.05f) << c.name;
    }
}

TEST_F(NavMeshQueries, AreasByNameAndModifiers) {
    // Names must match in case too, and an unknown or empty name gives -1, so a caller has to
    // check before using the result as an area.
    struct Case {
        const char* name;
        int area;
    } cases[] = {{"Walkable", 0}, {"Not Walkable", 1}, {"Jump", 2}, {"walkable", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.area) << c.name;

    NavMeshSurface* s = MakeSurface();
    AddFloor(s, {0, 0, 0}, 10.f, 10.f);
    // The pad and the ignored box stand 20 m out on either side of the floor, so each sample can
    // find only the box it is aimed at.
    GameObject* jump = AddBox(s, {20, -0.5f, 0}, {10, 1, 10}, "JumpPad");
    auto* m = jump->AddComponent<NavMeshModifier>();
    m->SetOverrideArea(true);
    m->SetArea(NavMesh::GetAreaFromName("Jump"));
    GameObject* hole = AddBox(s, {-20, -0.5f, 0}, {10, 1, 10}, "Ignored");
    hole->AddComponent<NavMeshModifier>()->SetIgnoreFromBuild(true);
    s->BuildNavMesh();

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({20, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    // The area index becomes a bit: area 2 is reported as 1 << 2 = 4. The next query passes only
    // bit 0 and so misses the same spot.
    EXPECT_EQ(hit.mask, 1 << 2);
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, hit, 0.5f, 1 << 0)) << "mask without Jump";
    EXPECT_FALSE(NavMesh::SamplePosition({-20, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshQueries, AreaCostsSteerPathsAndRefuseBadValues) {
    // Two lanes from left to right; the straight one is "Jump", the detour plain floor.
    NavMeshSurface* s = MakeSurface();
    // The side floors cover x from -8 to -4 and from 4 to 8. The straight lane joins them at z = 0
    // and the detour at z = 5, so both routes exist and only the cost decides between them.
    AddFloor(s, {-6, 0, 0}, 4.f, 12.f);
    AddFloor(s, {6, 0, 0}, 4.f, 12.f);
    GameObject* lane = AddBox(s, {0, -0.5f, 0}, {8, 1, 2}, "Straight");
    auto* m = lane->AddComponent<NavMeshModifier>();
    m->SetOverrideArea(true);
    m->SetArea(2);
    AddFloor(s, {0, 0, 5}, 8.f, 2.f);
    s->BuildNavMesh();

    NavMesh::SetAreaCost(2, 1.f);
    NavMeshPath path;
    NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path);
    // At cost 1 the straight lane wins with a length of 12 m.
    EXPECT_LT(path.Length(), 13.f);
    NavMesh::SetAreaCost(2, 20.f);
    NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path);
    // At cost 20 the 8 m lane counts as 160 m. Going round is about 5 m to the detour, 8 m along
    // it and 5 m back, roughly 18 m.
    EXPECT_GT(path.Length(), 15.f) << "the expensive lane is avoided";

    // A cost below 1 is refused with an error, and the 20 set earlier stays in force.
    NavMesh::SetAreaCost(2, 0.5f);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "cost refused"));
    EXPECT_EQ(NavMesh::GetAreaCost(2), 20.f);
}

} // namespace
} // namespace engine::testing
