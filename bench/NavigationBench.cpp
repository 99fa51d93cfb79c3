// Navigation cost: agents repathing as their number grows, and rebuilding a map-sized mesh, each
// through our layer and straight on Recast/Detour with the same geometry, so that the layer's
// overhead reads as the ratio of the two timings.

#include "bench/BenchMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.f / 60.f;
// Seconds between two targets of an agent; equals kRepathFrames times kFrame (30 / 60 = 0.5), and
// the three have to change together.
constexpr float kRepathEvery = 0.5f;
constexpr int kRepathFrames = 30;
using bench::Block;
using bench::kFloorLength;
using bench::kFloorWidth;
using bench::MapBlocks;
// Given to the layer's agents and used directly by both bare crowds, so that all cover ground at
// the same pace.
constexpr float kSpeed = 3.5f;
// Two repath intervals, so each agent's timer has run out before the counters are reset.
constexpr int kWarmUpFrames = 60;

// Our surfaces' default build settings, used by both sides.
constexpr float kAgentRadius = 0.5f;
// Agent sizes are in world units here; BuildTile turns them into cells for Recast and passes them
// unchanged to Detour.
constexpr float kAgentHeight = 2.f;
constexpr float kAgentClimb = 0.4f;
constexpr float kMaxSlope = 45.f;
// A tile is 64 cells of 1/6 unit, about 10.67 units wide.
constexpr int kTileCells = 64;
constexpr float kCell = kAgentRadius / 3.f;
constexpr float kCellHeight = kCell * 0.5f;
// Size of the query's node pool; a search that uses it up ends with a partial path.
constexpr int kMaxSearchNodes = 4096;
// Length of the polygon buffers; a longer path is cut off there.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// Maps two numbers from 0 to 1 onto the floor, half a unit inside the side edges and one inside
// the ends: (0.75, 0.5) gives (4.75, 0, 0). The three agent benchmarks share it, so their paths
// are drawn from the same area.
Vector3 RandomTarget(float x01, float z01) {
    return {(x01 - 0.5f) * (kFloorWidth - 1.f), 0.f, (z01 - 0.5f) * (kFloorLength - 2.f)};
}

// Agents on a grid over the floor; some land on walls and stay off the mesh on both sides alike.
std::vector<Vector3> Spawns(int count) {
    std::vector<Vector3> spawns;
    const int columns = 10;
    // Rounded up to count a part-filled row: 20 agents make 2 rows with a gap of 95, at z = -47.5
    // and 47.5, with x from -8.1 to 8.1 in each.
    const int rows = (count + columns - 1) / columns;
    const float rowGap = (kFloorLength - 10.f) / static_cast<float>(rows);
    for (int i = 0; i < count; ++i)
        spawns.push_back({-8.1f + 1.8f * static_cast<float>(i % columns), 0.f,
                          -kFloorLength * 0.5f + 5.f + rowGap * (static_cast<float>(i / columns) + 0.5f)});
    return spawns;
}

// Sends its agent to a random point every half second; agents start staggered over the interval.
class Repather : public engine::Script {
public:
    engine::NavMeshAgent* agent = nullptr;
    float timer = 0.f;
    // Counter owned by the benchmark and shared by its agents; like the agent pointer it must be
    // set before the first frame.
    long* repaths = nullptr;

    void Update() override {
        timer -= engine::Time::DeltaTime();
        if (timer > 0.f)
            return;
        // Carries the overshoot into the next interval, so the stagger between agents doesn't
        // drift.
        timer += kRepathEvery;
        // Named locals fix the order of the two draws, which would be unspecified inside one
        // argument list. They come before the mesh test, so an agent off the mesh uses up its
        // draws too.
        const float x = engine::Random::Value();
        const float z = engine::Random::Value();
        // Counts just the requests the agent accepted.
        if (agent->isOnNavMesh() && agent->SetDestination(RandomTarget(x, z)))
            ++*repaths;
    }
};

// The blocks get navigation sources but no colliders, as these benchmarks run without a physics
// world.
void AddMapTo(engine::NavMeshSurface& surface) {
    for (const Block& b : MapBlocks(true)) {
        engine::GameObject* go = engine::GameObject::Create("Block");
        go->transform().SetParent(&surface.transform());
        go->transform().SetPositionAndRotation(b.center, b.rotation);
        go->AddComponent<engine::NavMeshSourceBox>()->SetSize(b.size);
    }
}

// Reported by both rebuild benchmarks, so a reader can check that the two meshes are of like size
// before comparing times.
struct MeshStats {
    int tiles = 0;
    int polys = 0;
};

MeshStats StatsOf(const dtNavMesh& mesh) {
    MeshStats stats;
    // getMaxTiles is the mesh's capacity, not its fill; a slot without a header holds no tile and
    // is passed over.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile != nullptr && tile->header != nullptr) {
            ++stats.tiles;
            stats.polys += tile->header->polyCount;
        }
    return stats;
}

void BM_NavAgents_Layer(benchmark::State& state) {
    engine::Engine engine;
    auto* nav = engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    auto* surface = engine::GameObject::Create("Map")->AddComponent<engine::NavMeshSurface>();
    AddMapTo(*surface);
    // Mesh first, agents second: isOnNavMesh() is read as soon as an agent is added, and it
    // decides the "placed" counter.
    surface->BuildNavMesh();
    nav->Flush();
    long repaths = 0;
    int placed = 0;
    int index = 0;
    for (const Vector3& at : Spawns(static_cast<int>(state.range(0)))) {
        engine::GameObject* go = engine::GameObject::Create("Agent");
        go->transform().SetPosition(at);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetSpeed(kSpeed);
        placed += agent->isOnNavMesh() ? 1 : 0;
        auto* repather = go->AddComponent<Repather>();
        repather->agent = agent;
        // Agents 0, 30, 60 and so on are due on the first frame, agent 1 a frame later, so the
        // repaths spread over 30 frames.
        repather->timer = static_cast<float>(index++ % kRepathFrames) * kFrame;
        repather->repaths = &repaths;
    }
    engine.RunFrames(kWarmUpFrames);
    // Leaves the warm-up's repaths out of the per-frame average, which for 300 agents comes to
    // about 10 when all of them can repath.
    repaths = 0;
    for (auto _ : state)
        engine.Step();
    state.counters["placed"] = placed;
    state.counters["repaths/frame"] =
        benchmark::Counter(static_cast<double>(repaths), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgents_Layer)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// The blocks are created once, outside the timing; each iteration rebuilds the same surface over
// them.
void BM_NavMeshRebuild_Layer(benchmark::State& state) {
    engine::Engine engine;
    auto* nav = engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    auto* surface = engine::GameObject::Create("Map")->AddComponent<engine::NavMeshSurface>();
    AddMapTo(*surface);
    for (auto _ : state) {
        surface->BuildNavMesh();
        // Inside the timed loop, so work the build leaves to the navigation system is counted as
        // well.
        nav->Flush();
    }
    const MeshStats stats = StatsOf(*nav->World(surface->agentTypeID())->mesh());
    state.counters["tiles"] = stats.tiles;
    state.counters["polys"] = stats.polys;
}
BENCHMARK(BM_NavMeshRebuild_Layer)->Unit(benchmark::kMillisecond);

// The same work straight on Recast/Detour.

struct Triangles {
    // Three floats per vertex; tris holds three vertex numbers per triangle, not float offsets.
    std::vector<float> verts;
    std::vector<int> tris;

    void Add(Vector3 a, Vector3 b, Vector3 c) {
        // Number of the first new vertex, taken before the insertion changes the size. Triangles
        // don't share vertices, so the second one gets 3, 4 and 5.
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3& v : {a, b, c})
            verts.insert(verts.end(), {v.x, v.y, v.z});
        tris.insert(tris.end(), {base, base + 1, base + 2});
    }
    // Six faces, each wound so that Cross(b - a, c - a) points out, which Recast's slope test reads.
    void AddBox(const Block& b) {
        const Vector3 h = b.size * 0.5f;
        // Each face is fixed on one axis at plus or minus the half size, while the other two axes
        // span it. With axis 1 the face is the top or bottom, u runs along z and v along x.
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.f, 1.f}) {
                Vector3 q[4];
                // The signs walk around the rim, so q[0] and q[2] are opposite corners and the two
                // triangles below share that diagonal.
                const float u[4] = {-1.f, 1.f, 1.f, -1.f};
                const float v[4] = {-1.f, -1.f, 1.f, 1.f};
                for (int i = 0; i < 4; ++i) {
                    Vector3 local;
                    local[axis] = sign * h[axis];
                    local[(axis + 1) % 3] = u[i] * h[(axis + 1) % 3];
                    local[(axis + 2) % 3] = v[i] * h[(axis + 2) % 3];
                    q[i] = b.center + b.rotation * local;
                }
                Vector3 n;
                n[axis] = sign;
                // Swapping the two corners off the diagonal reverses the winding and keeps the
                // split. For an unturned box with axis 1, the top comes out right as it is, while
                // the bottom's cross product points into the box and gets the swap.
                if (Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), b.rotation * n) < 0.f)
                    std::swap(q[1], q[3]);
                Add(q[0], q[1], q[2]);
                Add(q[0], q[2], q[3]);
            }
    }
};

// The same 30 blocks the layer's surface gets (a floor, two side walls and nine sets of three), at
// 12 triangles each: 360 in all.
Triangles MapTriangles() {
    Triangles t;
    for (const Block& b : MapBlocks(true))
        t.AddBox(b);
    return t;
}

// Recast and Detour objects come from the libraries' own allocators, so each unique_ptr below
// needs the matching free function instead of delete.
struct NavMeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// One tile through the plain Recast pipeline; false when nothing walkable is in it.
bool BuildTile(const Triangles& geo, const std::vector<int>& tileTris, int tx, int ty, const float* orig,
               float top, dtNavMesh& mesh) {
    // Passing false turns off the context's logging and timers, which would add to the measured
    // time.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = kCell;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = kMaxSlope;
    // Height and radius round up and climb rounds down, so that the grid doesn't grant the agent
    // more than it can do: 2 / 0.0833 gives 24 cells, 0.4 / 0.0833 = 4.8 gives 4, and 0.5 / 0.1667
    // gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / kCellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / kCell));
    cfg.maxEdgeLen = static_cast<int>(12.f / kCell);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, hence the division by a cell's area: 2 square units are about 72
    // cells, 20 about 720.
    cfg.minRegionArea = static_cast<int>(2.f / (kCell * kCell));
    cfg.mergeRegionArea = static_cast<int>(20.f / (kCell * kCell));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = kTileCells;
    // 3 cells of radius plus 3 spare make a border of 6, so the grid is 64 + 12 = 76 cells wide.
    // The border lets erosion and region building see the neighbours' ground, without which tiles
    // wouldn't meet cleanly. BuildBareMesh works out the same width for its bins, and the two must
    // agree.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = kCell * 6.f;
    cfg.detailSampleMaxError = kCellHeight;
    const float tileWorld = kTileCells * kCell;
    const float border = static_cast<float>(cfg.borderSize) * kCell;
    // The bounds take in the border, 1 unit on each side: tile 1 covers 10.67 to 21.33 from the
    // origin, and its grid 9.67 to 22.33.
    cfg.bmin[0] = orig[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = orig[1];
    cfg.bmin[2] = orig[2] + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = orig[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = top;
    cfg.bmax[2] = orig[2] + static_cast<float>(ty + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<int> tris;
    tris.reserve(tileTris.size() * 3);
    // Copies the vertex numbers of this tile's triangles; the vertex array itself is passed whole,
    // so the numbers stay valid.
    for (int t : tileTris)
        tris.insert(tris.end(), &geo.tris[static_cast<size_t>(t) * 3],
                    &geo.tris[static_cast<size_t>(t) * 3 + 3]);
    const int nt = static_cast<int>(tileTris.size());
    const int nv = static_cast<int>(geo.verts.size() / 3);
    // Starts every triangle as unwalkable; the marking step below changes just those within the
    // slope limit, so walls still take up space in the grid but can't be walked on.
    std::vector<unsigned char> areas(tileTris.size(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nv, tris.data(), areas.data(), nt, *hf,
                              cfg.walkableClimb))
        return false;
    // This filter has to come before the ledge filter, whose result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return false;
    // The compact form replaces the solid one, which can go now; the compact field has to last
    // until the detail mesh has read its heights.
    hf.reset();
    // Erosion pulls the walkable area in by the agent's radius, so a path can treat the agent as a
    // point. The regions are grown from the distance field, so it has to be built first.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) || cset->nconts == 0)
        return false;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return false;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh) ||
        pmesh->npolys == 0)
        return false;
    // The default query filter passes a polygon only if one of its flags is set, so without a flag
    // here the searches would find nothing. Area 0 gives all ground the same cost.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units again, unlike the cell counts in cfg.
    params.walkableHeight = kAgentHeight;
    params.walkableRadius = kAgentRadius;
    params.walkableClimb = kAgentClimb;
    params.tileX = tx;
    params.tileY = ty;
    // Taken from the polygon mesh, whose bounds no longer include the border, and not from cfg,
    // whose bounds do.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up the nearest-polygon lookups the crowds make.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return false;
    // DT_TILE_FREE_DATA hands the data to the mesh only when the tile is added; after a failure it
    // is still ours to free.
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

// A tiled mesh over the geometry's bounds, triangles binned to the tiles their box (plus border) touches.
std::unique_ptr<dtNavMesh, NavMeshFree> BuildBareMesh(const Triangles& geo) {
    // Starts inverted, so the first vertex sets both ends.
    float bmin[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, bmax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (size_t i = 0; i < geo.verts.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], geo.verts[i + k]);
            bmax[k] = std::max(bmax[k], geo.verts[i + k]);
        }
    // Lowered by one climb to keep the lowest geometry off the bottom of the grid: the floor's
    // underside is at -1, so the origin is at -1.4.
    const float orig[3] = {bmin[0], bmin[1] - kAgentClimb, bmin[2]};
    const float tileWorld = kTileCells * kCell;
    const int tilesX = static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld));
    const int tilesY = static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld));
    // Smallest power of two that holds all tiles. This map is 21 x 200 units, so 2 x 19 = 38 tiles
    // need 6 bits, which is 64 slots.
    int tileBits = 0;
    while ((1 << tileBits) < tilesX * tilesY)
        ++tileBits;
    const float border = static_cast<float>(static_cast<int>(std::ceil(kAgentRadius / kCell)) + 3) * kCell;

    // Triangle numbers per tile, row by row: tile (1, 3) is bin 3 * 2 + 1 = 7. The build loop
    // below uses the same index.
    std::vector<std::vector<int>> bins(static_cast<size_t>(tilesX * tilesY));
    for (int t = 0; t < static_cast<int>(geo.tris.size() / 3); ++t) {
        // Bounds on the ground plane: index 0 is x and index 1 is z.
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geo.verts[static_cast<size_t>(geo.tris[static_cast<size_t>(t * 3 + k)]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // Widened by the border, because a triangle in a neighbour's strip still has to be in this
        // tile's grid. At the map's edge that reaches past the first or last tile, hence the
        // clamping.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - border - orig[0]) / tileWorld)));
        const int x1 =
            std::min(tilesX - 1, static_cast<int>(std::floor((hi[0] + border - orig[0]) / tileWorld)));
        const int y0 = std::max(0, static_cast<int>(std::floor((lo[1] - border - orig[2]) / tileWorld)));
        const int y1 =
            std::min(tilesY - 1, static_cast<int>(std::floor((hi[1] + border - orig[2]) / tileWorld)));
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx)
                bins[static_cast<size_t>(ty * tilesX + tx)].push_back(t);
    }

    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    rcVcopy(params.orig, orig);
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    // Tile and polygon bits share 22 of a reference's 32, which leaves the 10 salt bits Detour
    // asks for at least; 6 tile bits allow 65536 polygons per tile.
    params.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(mesh->init(&params)))
        return nullptr;
    // A tile for which BuildTile returns false stays empty, and the mesh is returned without it.
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (const auto& bin = bins[static_cast<size_t>(ty * tilesX + tx)]; !bin.empty())
                BuildTile(geo, bin, tx, ty, orig, bmax[1] + kAgentHeight, *mesh);
    return mesh;
}

void BM_NavMeshRebuild_Detour(benchmark::State& state) {
    MeshStats stats;
    for (auto _ : state) {
        // Unlike the layer's benchmark, this one gathers the geometry inside the timing; the mesh
        // is also freed there, at the end of each iteration.
        auto mesh = BuildBareMesh(MapTriangles());
        stats = StatsOf(*mesh);
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["tiles"] = stats.tiles;
    state.counters["polys"] = stats.polys;
}
BENCHMARK(BM_NavMeshRebuild_Detour)->Unit(benchmark::kMillisecond);

// Agents that path with Detour and walk straight from corner to corner, blindly (no surface
// movement): a floor for the layer's cost, not a fair comparison.
class BareCrowd {
public:
    BareCrowd(const dtNavMesh& mesh, int count) : random_(1) {
        query_.reset(dtAllocNavMeshQuery());
        // The query keeps a pointer to the mesh, so the mesh has to outlive the crowd.
        query_->init(&mesh, kMaxSearchNodes);
        polys_.resize(kMaxPathPolys);
        int index = 0;
        for (const Vector3& at : Spawns(count)) {
            Agent a;
            dtPolyRef ref = 0;
            // Searches half a unit sideways and one unit up and down around the spawn point. An
            // agent that finds nothing stays unplaced and doesn't repath.
            a.placed = Nearest(at, {kAgentRadius, kAgentHeight * 0.5f, kAgentRadius}, ref, a.pos);
            placed += a.placed ? 1 : 0;
            a.timer = static_cast<float>(index++ % kRepathFrames) * kFrame;
            agents_.push_back(std::move(a));
        }
    }

    // Each agent counts down, repaths when due and then walks, so a new path is followed in the
    // same frame. An unplaced agent has no corners, and Steer returns at once for it.
    void Step(float dt) {
        for (Agent& a : agents_) {
            a.timer -= dt;
            if (a.timer <= 0.f) {
                a.timer += kRepathEvery;
                // Drawn even for unplaced agents, which keeps the sequence of targets independent
                // of who is on the mesh.
                const float x = random_.Value();
                const float z = random_.Value();
                if (a.placed && Repath(a, RandomTarget(x, z)))
                    ++repaths;
            }
            Steer(a, dt);
        }
    }

    int placed = 0;
    long repaths = 0;

private:
    struct Agent {
        bool placed = false;
        Vector3 pos;
        float timer = 0.f;
        // Sized once for the longest path, so a repath doesn't allocate.
        std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
        int cornerCount = 0;
        // Corner the agent is walking to; the path is finished when it reaches cornerCount.
        int next = 0;
    };

    bool Nearest(Vector3 p, Vector3 extents, dtPolyRef& ref, Vector3& out) const {
        const float pos[3] = {p.x, p.y, p.z};
        const float ext[3] = {extents.x, extents.y, extents.z};
        float n[3];
        // The search also succeeds when the box holds no polygon and then reports reference 0, so
        // both are tested. On failure out is left as it was.
        if (dtStatusFailed(query_->findNearestPoly(pos, ext, &filter_, &ref, n)) || ref == 0)
            return false;
        out = {n[0], n[1], n[2]};
        return true;
    }

    // Returns false before the corners or the position are touched, so after a failed search the
    // agent goes on along its old path.
    bool Repath(Agent& a, Vector3 target) {
        const Vector3 exact{kAgentRadius, kAgentHeight * 0.5f, kAgentRadius};
        dtPolyRef startRef = 0, endRef = 0;
        Vector3 start, end;
        if (!Nearest(a.pos, exact, startRef, start))
            return false;
        // A random target can fall on a wall or in the eroded margin beside it; the second, wider
        // box then picks walkable ground nearby.
        if (!Nearest(target, exact, endRef, end) && !Nearest(target, {2.f, 4.f, 2.f}, endRef, end))
            return false;
        int count = 0;
        const float s[3] = {start.x, start.y, start.z};
        float e[3] = {end.x, end.y, end.z};
        const dtStatus st =
            query_->findPath(startRef, endRef, s, e, &filter_, polys_.data(), &count, kMaxPathPolys);
        if (dtStatusFailed(st) || count == 0)
            return false;
        // A last polygon other than the target's means a partial path. The end point is moved onto
        // that polygon, so the straight path ends inside the corridor that was found.
        if (polys_[static_cast<size_t>(count - 1)] != endRef)
            query_->closestPointOnPoly(polys_[static_cast<size_t>(count - 1)], e, e, nullptr);
        query_->findStraightPath(s, e, polys_.data(), count, a.corners.data(), nullptr, nullptr,
                                 &a.cornerCount, kMaxCorners);
        a.pos = start;
        // Corner 0 is the start itself, where the agent has just been put.
        a.next = 1;
        return true;
    }

    static void Steer(Agent& a, float dt) {
        if (a.next >= a.cornerCount)
            return;
        const float* c = &a.corners[static_cast<size_t>(a.next) * 3];
        const Vector3 corner{c[0], c[1], c[2]};
        const Vector3 d = corner - a.pos;
        const float dist = d.Magnitude();
        const float step = kSpeed * dt;
        // Covers a distance of zero as well, so the division below can't be by zero. At 60 frames
        // a second a step is about 0.058 units; what is left of it at a corner is dropped.
        if (dist <= step) {
            a.pos = corner;
            ++a.next;
        } else {
            a.pos = a.pos + d * (step / dist);
        }
    }

    std::unique_ptr<dtNavMeshQuery, QueryFree> query_;
    dtQueryFilter filter_;
    std::vector<dtPolyRef> polys_;
    std::vector<Agent> agents_;
    engine::RandomGenerator random_;
};

void BM_NavAgents_Detour(benchmark::State& state) {
    // Built outside the timing and declared before the crowd, so it is destroyed after the query
    // that points to it.
    auto mesh = BuildBareMesh(MapTriangles());
    BareCrowd crowd(*mesh, static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i)
        crowd.Step(kFrame);
    crowd.repaths = 0;
    for (auto _ : state)
        crowd.Step(kFrame);
    state.counters["placed"] = crowd.placed;
    state.counters["repaths/frame"] =
        benchmark::Counter(static_cast<double>(crowd.repaths), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgents_Detour)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// The fair baseline: bare Detour agents that keep a path corridor, search its next four corners
// and move along the mesh surface every frame, which is the work an agent must do to follow a
// path along walls.
class CorridorCrowd {
public:
    CorridorCrowd(const dtNavMesh& mesh, int count) : random_(1) {
        query_.reset(dtAllocNavMeshQuery());
        query_->init(&mesh, kMaxSearchNodes);
        polys_.resize(kMaxPathPolys);
        int index = 0;
        for (const Vector3& at : Spawns(count)) {
            // A path corridor can't be copied, so each agent lives on the heap and the vector
            // moves just the pointers.
            auto a = std::make_unique<Agent>();
            // Allocates the corridor's polygon buffer, which reset and setCorridor below write to.
            a->corridor.init(kMaxPathPolys);
            dtPolyRef ref = 0;
            Vector3 p;
            a->placed = Nearest(at, {kAgentRadius, kAgentHeight * 0.5f, kAgentRadius}, ref, p);
            if (a->placed) {
                const float pos[3] = {p.x, p.y, p.z};
                // Leaves a corridor of one polygon at the spawn point, from which the first Repath
                // reads its position.
                a->corridor.reset(ref, pos);
            }
            placed += a->placed ? 1 : 0;
            a->timer = static_cast<float>(index++ % kRepathFrames) * kFrame;
            agents_.push_back(std::move(a));
        }
    }

    void Step(float dt) {
        for (auto& a : agents_) {
            a->timer -= dt;
            if (a->timer <= 0.f) {
                a->timer += kRepathEvery;
                const float x = random_.Value();
                const float z = random_.Value();
                if (a->placed && Repath(*a, RandomTarget(x, z)))
                    ++repaths;
            }
            // hasPath stays true after the first success, so an agent whose later repath fails
            // keeps following its old corridor.
            if (a->placed && a->hasPath)
                Steer(*a, dt);
        }
    }

    int placed = 0;
    long repaths = 0;

private:
    struct Agent {
        dtPathCorridor corridor;
        bool placed = false;
        bool hasPath = false;
        float timer = 0.f;
    };

    bool Nearest(Vector3 p, Vector3 extents, dtPolyRef& ref, Vector3& out) const {
        const float pos[3] = {p.x, p.y, p.z};
        const float ext[3] = {extents.x, extents.y, extents.z};
        float n[3];
        if (dtStatusFailed(query_->findNearestPoly(pos, ext, &filter_, &ref, n)) || ref == 0)
            return false;
        out = {n[0], n[1], n[2]};
        return true;
    }

    // Searches as the bare crowd does, but starts from the corridor's position and keeps the
    // polygons instead of a list of corners, which Steer looks up anew each frame.
    bool Repath(Agent& a, Vector3 target) {
        const Vector3 exact{kAgentRadius, kAgentHeight * 0.5f, kAgentRadius};
        const float* p = a.corridor.getPos();
        dtPolyRef startRef = 0, endRef = 0;
        Vector3 start, end;
        if (!Nearest({p[0], p[1], p[2]}, exact, startRef, start))
            return false;
        if (!Nearest(target, exact, endRef, end) && !Nearest(target, {2.f, 4.f, 2.f}, endRef, end))
            return false;
        int count = 0;
        const float s[3] = {start.x, start.y, start.z};
        float e[3] = {end.x, end.y, end.z};
        const dtStatus st =
            query_->findPath(startRef, endRef, s, e, &filter_, polys_.data(), &count, kMaxPathPolys);
        if (dtStatusFailed(st) || count == 0)
            return false;
        if (polys_[static_cast<size_t>(count - 1)] != endRef)
            query_->closestPointOnPoly(polys_[static_cast<size_t>(count - 1)], e, e, nullptr);
        // reset sets the position to the snapped start; setCorridor then replaces target and
        // polygons but leaves the position alone, so both calls are needed.
        a.corridor.reset(startRef, s);
        a.corridor.setCorridor(e, polys_.data(), count);
        a.hasPath = true;
        return true;
    }

    void Steer(Agent& a, float dt) {
        constexpr int kCorners = 4;
        float verts[kCorners * 3];
        unsigned char flags[kCorners];
        dtPolyRef refs[kCorners];
        // Corners the agent has practically reached are left out, so the first one returned is the
        // one to walk to; none means there is nowhere left to go.
        const int n = a.corridor.findCorners(verts, flags, refs, kCorners, query_.get(), &filter_);
        if (n == 0)
            return;
        const float* p = a.corridor.getPos();
        const Vector3 pos{p[0], p[1], p[2]};
        // Height is ignored here because movePosition takes it from the mesh surface.
        Vector3 d{verts[0] - pos.x, 0.f, verts[2] - pos.z};
        const float dist = d.Magnitude();
        // Guards the division by dist below.
        if (dist < 1e-5f)
            return;
        const float step = kSpeed * dt;
        // Only the path's end stops the step short. At a corner in between the agent may overshoot
        // by part of a step, and the next frame steers from where it ended up.
        const Vector3 next =
            (flags[0] & DT_STRAIGHTPATH_END) != 0 && dist <= step ? pos + d : pos + d * (step / dist);
        const float target[3] = {next.x, next.y, next.z};
        // Slides the move along the surface, so walls stop it, and updates the corridor's first
        // polygons to match the new position.
        a.corridor.movePosition(target, query_.get(), &filter_);
    }

    std::unique_ptr<dtNavMeshQuery, QueryFree> query_;
    dtQueryFilter filter_;
    std::vector<dtPolyRef> polys_;
    std::vector<std::unique_ptr<Agent>> agents_;
    engine::RandomGenerator random_;
};

void BM_NavAgents_DetourCorridor(benchmark::State& state) {
    auto mesh = BuildBareMesh(MapTriangles());
    CorridorCrowd crowd(*mesh, static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i)
        crowd.Step(kFrame);
    // As in the other agent benchmarks, just the timed frames count towards the repath average.
    crowd.repaths = 0;
    for (auto _ : state)
        crowd.Step(kFrame);
    state.counters["placed"] = crowd.placed;
    state.counters["repaths/frame"] =
        benchmark::Counter(static_cast<double>(crowd.repaths), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgents_DetourCorridor)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
