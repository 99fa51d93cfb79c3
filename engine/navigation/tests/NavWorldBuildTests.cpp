#include "engine/navigation/detail/NavWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

// A 40 x 40 m floor over several tiles with a few walls, so tiles differ in cost.
NavGeometry Floor() {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, Quaternion::Identity(), {20, 0.5f, 20}, 0);
    g.AddBox({-6, 1, 0}, Quaternion::Identity(), {0.5f, 1, 12}, 0);
    g.AddBox({8, 1, 8}, Quaternion::Euler(0, 30, 0), {3, 1, 0.5f}, 0);
    return g;
}

CarveShape Carve(float x, float z, float half) {
    CarveShape s;
    s.box = true;
    s.cornerCount = 4;
    s.corners[0] = {x - half, 0, z - half};
    s.corners[1] = {x + half, 0, z - half};
    s.corners[2] = {x + half, 0, z + half};
    s.corners[3] = {x - half, 0, z + half};
    s.minY = -0.5f;
    s.maxY = 2.f;
    s.minX = x - half;
    s.maxX = x + half;
    s.minZ = z - half;
    s.maxZ = z + half;
    return s;
}

OffMeshConnection Link(Vector3 a, Vector3 b, uint32_t id) {
    OffMeshConnection c;
    c.start = a;
    c.end = b;
    c.radius = 1.f;
    c.bidirectional = true;
    c.flags = 1;
    c.userId = id;
    return c;
}

// Every tile slot of both meshes holds the same bytes under the same salt: same polygons, same
// link lists in the same order, same references.
void ExpectSameMesh(const NavWorld& a, const NavWorld& b) {
    ASSERT_NE(a.mesh(), nullptr);
    ASSERT_NE(b.mesh(), nullptr);
    ASSERT_EQ(a.mesh()->getMaxTiles(), b.mesh()->getMaxTiles());
    int tiles = 0;
    for (int i = 0; i < a.mesh()->getMaxTiles(); ++i) {
        const dtMeshTile* ta = a.mesh()->getTile(i);
        const dtMeshTile* tb = b.mesh()->getTile(i);
        ASSERT_EQ(ta->header != nullptr, tb->header != nullptr) << "tile slot " << i;
        EXPECT_EQ(ta->salt, tb->salt) << "tile slot " << i;
        if (!ta->header)
            continue;
        ++tiles;
        ASSERT_EQ(ta->dataSize, tb->dataSize) << "tile slot " << i;
        EXPECT_EQ(std::memcmp(ta->data, tb->data, static_cast<size_t>(ta->dataSize)), 0) << "tile slot " << i;
    }
    EXPECT_GT(tiles, 1);
}

TEST(NavWorldBuild, OneBatchMakesTheMeshOfABuildFollowedByTheDynamicUpdate) {
    struct Case {
        const char* name;
        std::vector<OffMeshConnection> links;
        std::vector<CarveShape> carves;
    };
    const std::vector<Case> cases = {
        {"nothing dynamic", {}, {}},
        {"one carve inside a tile", {}, {Carve(3, 3, 1)}},
        {"carves across tile borders", {}, {Carve(0, 0, 2), Carve(-10.6f, 10.6f, 1.5f), Carve(15, -15, 1)}},
        {"links only", {Link({-10, 0, -10}, {-12, 0, -12}, 7), Link({5, 0, 5}, {5, 0, 8}, 8)}, {}},
        {"links and carves", {Link({-3, 0, 2}, {-9, 0, 2}, 9)}, {Carve(12, 0, 2), Carve(-3, -14, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuildSettings settings;
        NavWorld twoSteps(settings), oneBatch(settings);
        ASSERT_TRUE(twoSteps.Build(Floor(), {}, {}));
        twoSteps.UpdateDynamic(c.links, c.carves);
        ASSERT_TRUE(oneBatch.BuildWithDynamic(Floor(), c.links, c.carves));
        ExpectSameMesh(twoSteps, oneBatch);
        EXPECT_EQ(twoSteps.generation(), oneBatch.generation());
        // The lists are taken over: the same update changes neither mesh.
        const uint64_t generation = oneBatch.generation();
        oneBatch.UpdateDynamic(c.links, c.carves);
        EXPECT_EQ(oneBatch.generation(), generation);
    }
}

} // namespace
} // namespace engine::detail
