/*
 * Builds the same small floor along different routes and demands meshes that match tile by tile.
 * One set of tests compares a build followed by a dynamic update with a single combined build; the
 * others compare a plain build with one that takes its tiles from a bake file. Files are written
 * by a recording bake attached to a world, then opened as a fresh bake whose hit and miss counters
 * show where the tiles came from. The scene and the case list are shared, so a change to either
 * alters what the tests cover.
 */
#include "engine/navigation/NavTileBake.h"
#include "engine/navigation/detail/NavWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

// A 40 x 40 m floor over several tiles with a few walls, so tiles differ in cost.
NavGeometry Floor() {
    NavGeometry g;
    // The third argument holds half extents: 20 gives the 40 m side, and a centre at -0.5 with
    // half height 0.5 puts the top at y = 0.
    g.AddBox({0, -0.5f, 0}, Quaternion::Identity(), {20, 0.5f, 20}, 0);
    g.AddBox({-6, 1, 0}, Quaternion::Identity(), {0.5f, 1, 12}, 0);
    g.AddBox({8, 1, 8}, Quaternion::Euler(0, 30, 0), {3, 1, 0.5f}, 0);
    return g;
}

// Makes an axis-aligned square whose corners run round the outline in order, with bounds that must
// agree with them. Carve(3, 3, 1) covers 2 to 4 in x and z, and its height range of -0.5 to 2
// spans the floor top at y = 0.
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
    // Equal slot counts let one index walk both meshes.
    ASSERT_EQ(a.mesh()->getMaxTiles(), b.mesh()->getMaxTiles());
    int tiles = 0;
    for (int i = 0; i < a.mesh()->getMaxTiles(); ++i) {
        const dtMeshTile* ta = a.mesh()->getTile(i);
        const dtMeshTile* tb = b.mesh()->getTile(i);
        // Stops at the first slot filled in only one mesh, since the code below reads the data of
        // both.
        ASSERT_EQ(ta->header != nullptr, tb->header != nullptr) << "tile slot " << i;
        // Checked for empty slots too: Detour changes a slot's salt when its tile is removed, so a
        // differing history shows even where no tile is left.
        EXPECT_EQ(ta->salt, tb->salt) << "tile slot " << i;
        if (!ta->header)
            continue;
        ++tiles;
        // The sizes must match first, because memcmp reads that many bytes from both blocks.
        ASSERT_EQ(ta->dataSize, tb->dataSize) << "tile slot " << i;
        EXPECT_EQ(std::memcmp(ta->data, tb->data, static_cast<size_t>(ta->dataSize)), 0) << "tile slot " << i;
    }
    // Keeps two empty meshes, or a floor that fits one tile, from passing as equal.
    EXPECT_GT(tiles, 1);
}

// Links and carves over Floor(), from none to several across tile borders.
struct DynamicCase {
    const char* name;
    std::vector<OffMeshConnection> links;
    std::vector<CarveShape> carves;
};

// The carve at -10.6, 10.6 reaches from -12.1 to -9.1 in x and from 9.1 to 12.1 in z. In the last
// case the link runs from x = -3 to x = -9 and so passes over the wall that fills x = -6.5 to
// -5.5.
std::vector<DynamicCase> DynamicCases() {
    return {
        {"nothing dynamic", {}, {}},
        {"one carve inside a tile", {}, {Carve(3, 3, 1)}},
        {"carves across tile borders", {}, {Carve(0, 0, 2), Carve(-10.6f, 10.6f, 1.5f), Carve(15, -15, 1)}},
        {"links only", {Link({-10, 0, -10}, {-12, 0, -12}, 7), Link({5, 0, 5}, {5, 0, 8}, 8)}, {}},
        {"links and carves", {Link({-3, 0, 2}, {-9, 0, 2}, 9)}, {Carve(12, 0, 2), Carve(-3, -14, 1)}},
    };
}

TEST(NavWorldBuild, OneBatchMakesTheMeshOfABuildFollowedByTheDynamicUpdate) {
    for (const DynamicCase& c : DynamicCases()) {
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
        // An unchanged generation shows that the combined build remembered its links and carves,
        // so passing them again counts as no change.
        oneBatch.UpdateDynamic(c.links, c.carves);
        EXPECT_EQ(oneBatch.generation(), generation);
    }
}

namespace fs = std::filesystem;

// Removes what an earlier run left behind, because Bake adds to an existing file. Tests share the
// temporary directory, so each name must be used by one test only.
fs::path BakeFile(const std::string& name) {
    const fs::path path = fs::path(::testing::TempDir()) / ("navbake-" + name + ".navtiles");
    fs::remove(path);
    return path;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a caller opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds Floor() with `links` and `carves` through a recording bake and writes it to `file`.
void Bake(const fs::path& file, const std::vector<OffMeshConnection>& links,
          const std::vector<CarveShape>& carves, const NavMeshBuildSettings& settings = {}) {
    auto recorder = std::make_shared<NavTileBake>();
    // Recording is switched on before the world builds, so that the tiles of that build are there
    // to be written.
    recorder->SetRecording(true);
    NavWorld world(settings, recorder);
    ASSERT_TRUE(world.BuildWithDynamic(Floor(), links, carves));
    std::string error;
    ASSERT_TRUE(recorder->AddRecordedTo(file, error)) << error;
}

std::shared_ptr<NavTileBake> OpenBake(const fs::path& file) {
    std::string error;
    auto bake = NavTileBake::Open(file, error);
    // A non-fatal check, as gtest's ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_EQ(error, "");
    return bake;
}

TEST(NavTileBake, BakedTilesMakeTheMeshABuildMakesWithoutBuildingAny) {
    const std::vector<DynamicCase> cases = DynamicCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const DynamicCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path file = BakeFile("same-" + std::to_string(i));
        Bake(file, c.links, c.carves);
        auto bake = OpenBake(file);
        // More than one tile must be stored, or the comparison below would say little about tiles
        // meeting at borders.
        ASSERT_GT(bake->size(), 1u);
        NavMeshBuildSettings settings;
        NavWorld built(settings), baked(settings, bake);
        ASSERT_TRUE(built.BuildWithDynamic(Floor(), c.links, c.carves));
        ASSERT_TRUE(baked.BuildWithDynamic(Floor(), c.links, c.carves));
        ExpectSameMesh(built, baked);
        // The equal mesh alone would not show where its tiles came from; no misses together with
        // several hits does.
        EXPECT_EQ(bake->misses(), 0u);
        EXPECT_GT(bake->hits(), 1u);
    }
}

TEST(NavTileBake, ChangedInputIsBuiltWhereItChangedAndTakenFromTheBakeElsewhere) {
    const fs::path file = BakeFile("changed");
    Bake(file, {}, {});
    // Counts the tiles through a separate bake, leaving the counters of the one under test
    // untouched.
    const size_t tiles = OpenBake(file)->size();

    // A carve changes only the tiles it reaches; the mesh is still exactly the built one.
    auto bake = OpenBake(file);
    NavMeshBuildSettings settings;
    NavWorld built(settings), baked(settings, bake);
    ASSERT_TRUE(built.BuildWithDynamic(Floor(), {}, {Carve(3, 3, 1)}));
    ASSERT_TRUE(baked.BuildWithDynamic(Floor(), {}, {Carve(3, 3, 1)}));
    ExpectSameMesh(built, baked);
    // Some misses, but fewer than the stored tiles, mean that only part of the floor was built
    // again.
    EXPECT_GT(bake->misses(), 0u);
    EXPECT_LT(bake->misses(), tiles);
    EXPECT_GT(bake->hits(), 0u);

    // Other build settings change every tile.
    auto other = OpenBake(file);
    NavMeshBuildSettings wider;
    wider.agentRadius = 0.6f;
    NavWorld widerBuilt(wider), widerBaked(wider, other);
    ASSERT_TRUE(widerBuilt.Build(Floor(), {}, {}));
    ASSERT_TRUE(widerBaked.Build(Floor(), {}, {}));
    ExpectSameMesh(widerBuilt, widerBaked);
    // The mesh still matches, so each tile was built afresh instead of being taken from a bake
    // made for another radius.
    EXPECT_EQ(other->hits(), 0u);
}

// Damages a good file in several ways and expects the same outcome each time: an error naming the
// file and the fault, and an empty bake that a world can still build with.
TEST(NavTileBake, MalformedFilesAreNamedAndEveryTileIsBuilt) {
    const fs::path good = BakeFile("good");
    Bake(good, {}, {});
    const std::string bytes = ReadBytes(good);
    std::string otherVersion = bytes;
    otherVersion[8] = 9;
    std::string twice = bytes;
    // Keys are 16 bytes long and start 20 bytes apart from offset 20, so bytes 20 to 35 are copied
    // over bytes 40 to 55.
    twice[20 + 20] = twice[20]; // the second key made equal to the first
    for (int b = 1; b < 16; ++b)
        twice[20 + 20 + b] = twice[20 + b];
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Cutting at 30 bytes ends inside the first index entry, which spans bytes 20 to 39. Dropping
    // the last 10 bytes leaves the index whole and shortens the tile data instead.
    const std::vector<Case> cases = {
        {"text", "{\"tiles\": []}", "not a navigation tile file"},
        {"empty", "", "not a navigation tile file"},
        {"other version", otherVersion, "made by another version"},
        {"index cut", bytes.substr(0, 30), "cut short in its index"},
        {"tile cut", bytes.substr(0, bytes.size() - 10), "cut short in tile"},
        {"bytes past the end", bytes + "xyz", "3 bytes past its last tile"},
        {"a key twice", twice, "is stored twice"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path file = BakeFile("bad-" + std::to_string(i));
        WriteBytes(file, c.bytes);
        std::string error;
        auto bake = NavTileBake::Open(file, error);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Open hands back an empty bake rather than null, which is what lets the fallback world
        // below use it.
        EXPECT_EQ(bake->size(), 0u);
        NavMeshBuildSettings settings;
        NavWorld built(settings), fallback(settings, bake);
        ASSERT_TRUE(built.Build(Floor(), {}, {}));
        ASSERT_TRUE(fallback.Build(Floor(), {}, {}));
        ExpectSameMesh(built, fallback);
    }
    std::string error;
    // BakeFile has just removed this path, so Open meets no file at all.
    EXPECT_EQ(NavTileBake::Open(BakeFile("missing"), error)->size(), 0u);
    EXPECT_EQ(error, "") << "a missing file is no error";
}

TEST(NavTileBake, RecordedTilesAreAddedToAFileAndABrokenFileIsLeftAlone) {
    const fs::path file = BakeFile("add");
    Bake(file, {}, {});
    const size_t plain = OpenBake(file)->size();
    Bake(file, {}, {Carve(3, 3, 1)});
    const size_t both = OpenBake(file)->size();
    EXPECT_GT(both, plain) << "the carved tiles join the plain ones";
    // The same scene again yields keys already in the file, so its size must not grow.
    Bake(file, {}, {Carve(3, 3, 1)});
    EXPECT_EQ(OpenBake(file)->size(), both) << "a tile baked again is stored once";

    const fs::path broken = BakeFile("add-broken");
    WriteBytes(broken, "not tiles");
    auto recorder = std::make_shared<NavTileBake>();
    recorder->SetRecording(true);
    NavWorld world(NavMeshBuildSettings{}, recorder);
    // A full build gives the recorder tiles to add, so the refusal below comes from the broken
    // file and not from having nothing to write.
    ASSERT_TRUE(world.Build(Floor(), {}, {}));
    std::string error;
    EXPECT_FALSE(recorder->AddRecordedTo(broken, error));
    EXPECT_NE(error.find("not a navigation tile file"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(broken), "not tiles");
}

} // namespace
} // namespace engine::detail
