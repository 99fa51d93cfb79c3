/*
 * Turns the triangles, carve shapes and links of one navmesh tile into Detour tile data, by
 * voxelising them with Recast and tracing polygons from the result. BuildTiles takes a batch: it
 * looks each tile up in the optional bake under its TileKey, then spreads the remaining ones over
 * threads that each call BuildTile. BuildTile works on local objects and only reads its input,
 * which lets the calls run side by side. TileKey has to cover whatever BuildTile reads, or a bake
 * would return outdated tiles.
 */
#include "engine/navigation/detail/TileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace engine::detail {

namespace {

// Our area indices are stored one up in Recast, because Recast's 0 means "not walkable".
constexpr int kNotWalkableArea = 1;

// Recast objects must go back through their own free functions, not delete. These deleters let
// BuildTile return early at any step without leaking.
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

// Bumped whenever BuildTile makes other bytes from the same input, so older bakes miss.
constexpr uint64_t kBuildRevision = 1;

// Two independent 64-bit lanes over the input's words; not cryptographic, only collision-shy.
class Digest {
public:
    // Each lane folds the word into its running state, so the key depends on the order of the
    // words as well as their values.
    void Word(uint64_t w) {
        a_ = std::rotl(a_ ^ w, 27) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        b_ = std::rotl(b_ + w * 0xC2B2AE3D27D4EB4Full, 31) * 0x165667B19E3779F9ull;
    }
    // Hashes the bit pattern, so 0.0 and -0.0 give different keys; the cost is a needless rebuild,
    // not a wrong hit.
    void Float(float f) { Word(std::bit_cast<uint32_t>(f)); }
    void Int(int64_t i) { Word(static_cast<uint64_t>(i)); }
    void Vec(const Vector3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    NavTileBake::Key Finish() const { return {Mix(a_ ^ b_ * 3), Mix(b_ + a_)}; }

private:
    // Xor-shifts and odd multipliers are reversible, so this step spreads the bits without making
    // two different values collide.
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        return x ^ (x >> 33);
    }
    uint64_t a_ = 0x243F6A8885A308D3ull, b_ = 0x13198A2E03707344ull;
};

} // namespace

// A setting or input field newly read by BuildTile must be added here too. Triangles are hashed by
// vertex position rather than index, so renumbering the vertices keeps the key, while reordering
// the triangles changes it.
NavTileBake::Key TileKey(const TileBuildInput& in) {
    Digest d;
    d.Int(static_cast<int64_t>(kBuildRevision));
    const NavMeshBuildSettings& s = *in.settings;
    d.Int(s.agentTypeID);
    for (float f : {s.agentRadius, s.agentHeight, s.agentSlope, s.agentClimb, s.voxelSize, s.minRegionArea})
        d.Float(f);
    d.Int(s.tileSize);
    d.Int(in.tileX);
    d.Int(in.tileY);
    for (int i = 0; i < 3; ++i) {
        d.Float(in.bmin[i]);
        d.Float(in.bmax[i]);
    }
    const NavGeometry& g = *in.geometry;
    // The count goes ahead of each list so that the end of one list cannot be mistaken for the
    // start of the next.
    d.Int(static_cast<int64_t>(in.triangles->size()));
    for (int t : *in.triangles) {
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<size_t>(g.tris[static_cast<size_t>(t) * 3 + k]) * 3];
            // Packs x into the low 32 bits and y into the high 32, saving one round per vertex; z
            // follows alone.
            d.Word(std::bit_cast<uint32_t>(v[0]) | uint64_t{std::bit_cast<uint32_t>(v[1])} << 32);
            d.Float(v[2]);
        }
        d.Int(g.areas[static_cast<size_t>(t)]);
    }
    d.Int(static_cast<int64_t>(in.carves->size()));
    for (const CarveShape& c : *in.carves) {
        d.Int(c.box ? 1 : 0);
        d.Int(c.cornerCount);
        // Only corners in use are hashed, so leftover values beyond cornerCount cannot cause a
        // miss.
        for (int i = 0; i < c.cornerCount; ++i)
            d.Vec(c.corners[i]);
        d.Vec(c.center);
        for (float f : {c.radius, c.minY, c.maxY})
            d.Float(f);
    }
    d.Int(static_cast<int64_t>(in.links->size()));
    for (const OffMeshConnection& c : *in.links) {
        d.Vec(c.start);
        d.Vec(c.end);
        d.Float(c.radius);
        d.Int(c.bidirectional ? 1 : 0);
        d.Int(c.detourArea);
        d.Int(c.flags);
        d.Int(c.userId);
    }
    return d.Finish();
}

// Voxels are half as tall as they are wide: a cell size of 0.3 gives a height of 0.15.
float CellHeight(const NavMeshBuildSettings& settings) {
    return settings.CellSize() * 0.5f;
}

// Padding around the tile, in cells: a radius of 0.5 with cells of 0.3 gives ceil(1.67) + 3 = 5.
// Erosion and region building go wrong at the rim of a heightfield, and the padding keeps that rim
// outside the tile proper.
int BorderCells(const NavMeshBuildSettings& settings) {
    return static_cast<int>(std::ceil(settings.agentRadius / settings.CellSize())) + 3;
}

// Returns empty TileData both when nothing walkable is left and when a Recast or Detour step
// fails; the caller cannot tell the two apart.
TileData BuildTile(const TileBuildInput& in) {
    const NavMeshBuildSettings& s = *in.settings;
    const float cs = s.CellSize();
    const float ch = CellHeight(s);
    rcContext ctx(false);

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With ch 0.15, a height of 2 becomes 14 voxels and a climb of
    // 0.4 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    // Recast wants this in cells and the region areas in square cells: with cs 0.25, 12 becomes 48
    // and a merge area of 20 becomes 320.
    cfg.maxEdgeLen = static_cast<int>(12.f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(20.f / (cs * cs));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = BorderCells(s);
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cs * 6.f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, in.bmin);
    rcVcopy(cfg.bmax, in.bmax);
    // Bounds grow by the same border as width and height, keeping cells aligned with the tile. The
    // vertical range stays as given.
    cfg.bmin[0] -= cfg.borderSize * cs;
    cfg.bmin[2] -= cfg.borderSize * cs;
    cfg.bmax[0] += cfg.borderSize * cs;
    cfg.bmax[2] += cfg.borderSize * cs;

    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return {};

    // Rasterise the tile's triangles; the slope test and our areas decide what is walkable.
    const NavGeometry& g = *in.geometry;
    // The y of a unit normal is the cosine of the slope, so a 45 degree limit means y of at least
    // about 0.707. For limits below 90 degrees, triangles wound to face down fail the test.
    const float walkableY = std::cos(s.agentSlope / 180.f * 3.14159265f);
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(in.triangles->size() * 3);
    areas.reserve(in.triangles->size());
    for (int t : *in.triangles) {
        const int* idx = &g.tris[static_cast<size_t>(t) * 3];
        tris.insert(tris.end(), idx, idx + 3);
        const float* v0 = &g.verts[static_cast<size_t>(idx[0]) * 3];
        const float* v1 = &g.verts[static_cast<size_t>(idx[1]) * 3];
        const float* v2 = &g.verts[static_cast<size_t>(idx[2]) * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, v1, v0);
        rcVsub(e1, v2, v0);
        rcVcross(n, e0, e1);
        rcVnormalize(n);
        const int area = g.areas[static_cast<size_t>(t)];
        // Area 3 is stored as 4, for instance. Unwalkable triangles are still rasterised, so they
        // keep blocking as walls and ceilings.
        areas.push_back(area != kNotWalkableArea && n[1] >= walkableY ? static_cast<unsigned char>(area + 1)
                                                                      : RC_NULL_AREA);
    }
    // The climb is also the merge threshold: where span tops lie that close together, the higher
    // area number wins.
    if (!tris.empty() &&
        !rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
        return {};

    // The order matters: this filter can make spans walkable again, so it must run before the two
    // that remove ledges and low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return {};
    hf.reset();

    // Carve before eroding so that holes grow by the agent radius like walls do.
    for (const CarveShape& c : *in.carves) {
        if (c.box) {
            // Room for 8 corners of 3 floats, so cornerCount must not exceed 8.
            float v[24];
            for (int i = 0; i < c.cornerCount; ++i) {
                v[i * 3] = c.corners[i].x;
                v[i * 3 + 1] = c.minY;
                v[i * 3 + 2] = c.corners[i].z;
            }
            // Fewer than three corners enclose no area, so such a shape carves nothing.
            if (c.cornerCount >= 3)
                rcMarkConvexPolyArea(&ctx, v, c.cornerCount, c.minY, c.maxY, RC_NULL_AREA, *chf);
        } else {
            // Recast measures a cylinder upwards from its base: minY 1 and maxY 3 give a base at 1
            // and a height of 2.
            const float pos[3] = {c.center.x, c.minY, c.center.z};
            rcMarkCylinderArea(&ctx, pos, c.radius, c.maxY - c.minY, RC_NULL_AREA, *chf);
        }
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return {};
    // Regions grow from the distance field, so it has to be built first, and after erosion so that
    // it reflects the final walkable area.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return {};

    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return {};
    // The normal way out for a tile with no walkable ground.
    if (cset->nconts == 0)
        return {};
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return {};
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    // Vertex indices are 16-bit and 0xffff marks an unused slot, so a larger mesh cannot be
    // stored.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff)
        return {};

    // Back to our area indices; the area bit is what query filters include.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Undoes the shift made when rasterising: stored 4 becomes area 3 with flag 8. Areas must
        // stay within 0..15 to fit the 16 flag bits.
        const int area = pmesh->areas[i] > 0 ? pmesh->areas[i] - 1 : 0;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    std::vector<float> conVerts;
    std::vector<float> conRad;
    std::vector<unsigned char> conDir, conArea;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned int> conId;
    // Parallel arrays with one entry per link, and six floats in conVerts. The link brings its own
    // flags because detourArea can be a cost slot from 16 up, which has no flag bit.
    for (const OffMeshConnection& c : *in.links) {
        conVerts.insert(conVerts.end(), {c.start.x, c.start.y, c.start.z, c.end.x, c.end.y, c.end.z});
        conRad.push_back(c.radius);
        conDir.push_back(c.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        conArea.push_back(c.detourArea);
        conFlags.push_back(c.flags);
        conId.push_back(c.userId);
    }

    // The params only point into pmesh, dmesh and the link arrays, which must outlive
    // dtCreateNavMeshData; it copies them into one block.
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
    if (!conRad.empty()) {
        params.offMeshConVerts = conVerts.data();
        params.offMeshConRad = conRad.data();
        params.offMeshConDir = conDir.data();
        params.offMeshConAreas = conArea.data();
        params.offMeshConFlags = conFlags.data();
        params.offMeshConUserID = conId.data();
        params.offMeshConCount = static_cast<int>(conRad.size());
    }
    // Detour takes these in world units, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = in.tileX;
    params.tileY = in.tileY;
    params.tileLayer = 0;
    // These bounds no longer include the padding, since rcBuildContours takes the border off.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    TileData out;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
        return {};
    return out;
}

// Result i belongs to input i, whatever order the tiles are built in. The caller owns the returned
// data, which comes from dtAlloc.
std::vector<TileData> BuildTiles(const std::vector<TileBuildInput>& inputs, NavTileBake* bake) {
    std::vector<TileData> out(inputs.size());
    // Baked tiles first; only the rest is built.
    std::vector<size_t> order;
    std::vector<NavTileBake::Key> keys(bake ? inputs.size() : 0);
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!bake) {
            order.push_back(i);
            continue;
        }
        keys[i] = TileKey(inputs[i]);
        const std::vector<unsigned char>* baked = bake->Find(keys[i]);
        if (!baked) {
            order.push_back(i);
            continue;
        }
        // An empty entry is still a hit: the tile is known to hold nothing, so it is not built
        // again.
        if (!baked->empty()) {
            out[i].data =
                static_cast<unsigned char*>(dtAlloc(static_cast<int>(baked->size()), DT_ALLOC_PERM));
            // Without memory for the copy, the tile is treated as a miss.
            if (!out[i].data) {
                order.push_back(i);
                continue;
            }
            std::copy(baked->begin(), baked->end(), out[i].data);
            out[i].size = static_cast<int>(baked->size());
        }
        bake->Record(keys[i], out[i].data, out[i].size);
    }
    // Runs on the calling thread once the building is done, so the workers never touch the bake.
    // Empty results are recorded too.
    auto record = [&] {
        if (bake)
            for (size_t i : order)
                bake->Record(keys[i], out[i].data, out[i].size);
    };

    // A map has tens of tiles of very unequal cost; tests build meshes side by side.
    constexpr unsigned kMaxThreads = 8;
    // hardware_concurrency may return 0, hence the floor of 1. Three tiles on 16 cores use 3
    // threads, and forty use 8. With nothing to build the count is 0 and the serial path falls
    // through.
    const unsigned threads = static_cast<unsigned>(
        std::min<size_t>({order.size(), std::max(1u, std::thread::hardware_concurrency()), kMaxThreads}));
    if (threads <= 1) {
        for (size_t i : order)
            out[i] = BuildTile(inputs[i]);
        record();
        return out;
    }
    // The largest tiles start first, so no thread is left with a big one at the end.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Triangle count stands in for build cost.
        return inputs[a].triangles->size() > inputs[b].triangles->size();
    });
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        // fetch_add hands each position to exactly one thread, so writes to out never overlap and
        // need no lock.
        for (size_t n; (n = next.fetch_add(1)) < order.size();) {
            const size_t i = order[n];
            // An exception escaping a thread would end the program, so the first is kept for the
            // caller and the remaining tiles still get built.
            try {
                out[i] = BuildTile(inputs[i]);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    {
        // Leaving this block joins the threads, which must happen before failure and out are read.
        std::vector<std::jthread> pool;
        // Starts at 1 because the calling thread works as well.
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
    }
    // The caller gets no vector when this throws, so the finished tiles, baked copies included,
    // are freed here.
    if (failure) {
        for (TileData& d : out)
            dtFree(d.data);
        std::rethrow_exception(failure);
    }
    record();
    return out;
}

} // namespace engine::detail
