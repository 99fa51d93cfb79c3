/*
 * Holds the tiled Detour mesh of one agent type and answers path, ray, edge and position queries
 * on it. A build goes through ResetTo, which lays out the tile grid and sorts the triangles into
 * it; PrepareTiles then gathers each tile's input, BuildTiles makes the data and ApplyTiles swaps
 * it into the mesh. Later changes to links and carving shapes rebuild just the tiles they touch.
 * Queries snap their start onto the mesh through FindNearest, which also guards against a missing
 * mesh. FindPath and Raycast share one polygon buffer, so queries on one world must not run at the
 * same time.
 */
#include "engine/navigation/detail/NavWorld.h"

#include "engine/core/Log.h"
#include "engine/navigation/detail/TileBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine::detail {

namespace {

constexpr int kMaxSearchNodes = 4096;
// A longer path is cut off at this many polygons and is then reported as partial, because its last
// polygon is not the target's.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxTileBits = 14;
// Ten bits remain for the salt, the fewest Detour accepts. At the limit of 14 tile bits, 8 bits
// are left for polygons, which is 256 per tile.
constexpr int kRefBits = 22; // tile + poly bits left beside the salt in 32-bit refs
constexpr float kEdgeSearchRadius = 30.f;

// Smallest number of bits that can number `v` things: 0 for 1, 3 for 5 and 3 for 8.
int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

} // namespace

NavWorld::NavWorld(const NavMeshBuildSettings& settings, std::shared_ptr<NavTileBake> bake)
    : settings_(settings), bake_(std::move(bake)) {}

NavWorld::~NavWorld() {
    ResetMesh();
}

// The query refers to the mesh, so it goes first. Freeing the mesh also frees the tile data, which
// was added with DT_TILE_FREE_DATA. Both pointers being null is the state the other methods read
// as having no mesh.
void NavWorld::ResetMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    tileCount_ = 0;
}

// Leaves an empty mesh with its grid laid out, or no mesh when it returns false. The generation
// rises either way, since the old polygon references are gone in both cases. Links and carving
// shapes are cleared for the caller to set again, but cost slots stay, so area ids already given
// out by LinkArea keep their meaning.
bool NavWorld::ResetTo(NavGeometry geometry) {
    ResetMesh();
    ++generation_;
    geometry_ = std::move(geometry);
    links_.clear();
    carves_.clear();
    tileTriangles_.clear();
    tilesX_ = tilesY_ = 0;

    float bmin[3], bmax[3];
    if (!geometry_.GetBounds(bmin, bmax))
        return false;
    const float cs = settings_.CellSize();
    tileWorld_ = static_cast<float>(settings_.tileSize) * cs;
    // The origin is the low corner of the geometry, so tile coordinates start at 0. The height
    // range is widened by agentClimb below and agentHeight above, which leaves headroom over the
    // highest surface.
    orig_[0] = bmin[0];
    orig_[1] = bmin[1] - settings_.agentClimb;
    orig_[2] = bmin[2];
    bmax_[0] = bmax[0];
    bmax_[1] = bmax[1] + settings_.agentHeight;
    bmax_[2] = bmax[2];
    // Partly filled tiles count as whole: 25 units with tiles of 10 need 3. The lower limit of 1
    // covers geometry with no extent along an axis, such as a wall lying in a plane.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld_)));
    tilesY_ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld_)));
    const int tileBits = CeilLog2(static_cast<unsigned>(tilesX_ * tilesY_));
    if (tileBits > kMaxTileBits) {
        Log::Error("Navigation mesh of agent type " + std::to_string(settings_.agentTypeID) + " needs " +
                   std::to_string(tilesX_ * tilesY_) + " tiles, more than " +
                   std::to_string(1 << kMaxTileBits) + "; raise the tile size or the voxel size");
        // A zero grid makes AllTiles and TilesOfBox return nothing, in step with the missing mesh.
        tilesX_ = tilesY_ = 0;
        return false;
    }

    // Bin triangles by tile, counting the border each tile reads around itself.
    tileTriangles_.assign(static_cast<size_t>(tilesX_ * tilesY_), {});
    // A tile also reads geometry just outside itself, so a triangle is entered in every tile its
    // widened bounds touch. Without the border, neighbouring tiles would be built from different
    // surroundings and their edges would not match.
    const float border = static_cast<float>(BorderCells(settings_)) * cs;
    std::vector<std::pair<int, int>> tiles;
    for (int t = 0; t < geometry_.triangleCount(); ++t) {
        float mnx = FLT_MAX, mnz = FLT_MAX, mxx = -FLT_MAX, mxz = -FLT_MAX;
        for (int k = 0; k < 3; ++k) {
            const float* v =
                &geometry_.verts[static_cast<size_t>(geometry_.tris[static_cast<size_t>(t) * 3 + k]) * 3];
            mnx = std::min(mnx, v[0]);
            mxx = std::max(mxx, v[0]);
            mnz = std::min(mnz, v[2]);
            mxz = std::max(mxz, v[2]);
        }
        tiles.clear();
        TilesOfBox(mnx - border, mnz - border, mxx + border, mxz + border, tiles);
        for (auto [tx, ty] : tiles)
            tileTriangles_[static_cast<size_t>(ty * tilesX_ + tx)].push_back(t);
    }

    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    dtNavMeshParams params{};
    dtVcopy(params.orig, orig_);
    params.tileWidth = tileWorld_;
    params.tileHeight = tileWorld_;
    // Tiles and polygons share the 22 bits: 20 tiles take 5 bits, so there is room for 32 tiles
    // and 2^17 polygons in each.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kRefBits - tileBits);
    if (!mesh_ || !query_ || dtStatusFailed(mesh_->init(&params)) ||
        dtStatusFailed(query_->init(mesh_, kMaxSearchNodes))) {
        Log::Error("Navigation mesh of agent type " + std::to_string(settings_.agentTypeID) +
                   " could not be set up");
        ResetMesh();
        return false;
    }
    return true;
}

std::vector<std::pair<int, int>> NavWorld::AllTiles() const {
    std::vector<std::pair<int, int>> all;
    all.reserve(static_cast<size_t>(tilesX_ * tilesY_));
    for (int ty = 0; ty < tilesY_; ++ty)
        for (int tx = 0; tx < tilesX_; ++tx)
            all.emplace_back(tx, ty);
    return all;
}

// The links and shapes are stored even when the mesh cannot be set up, so a later UpdateDynamic
// compares against what was last asked for. The result is true when at least one tile went into
// the mesh.
bool NavWorld::Build(NavGeometry geometry, std::vector<OffMeshConnection> links,
                     std::vector<CarveShape> carves) {
    const bool ready = ResetTo(std::move(geometry));
    links_ = std::move(links);
    carves_ = std::move(carves);
    if (!ready)
        return false;
    BuildTilesAt(AllTiles());
    return tileCount_ > 0;
}

// Gives the mesh that a plain build followed by UpdateDynamic would give, but makes all tile data
// in one BuildTiles call. The result tells whether the geometry alone was walkable, so shapes that
// carve everything away do not turn it false.
bool NavWorld::BuildWithDynamic(NavGeometry geometry, std::vector<OffMeshConnection> links,
                                std::vector<CarveShape> carves) {
    if (!ResetTo(std::move(geometry))) {
        links_ = std::move(links);
        carves_ = std::move(carves);
        return false;
    }
    // The plain tiles go in first and the ones links or carves change replace them after, so the
    // mesh (tile salts, link order) is the one the two steps make; only the building is shared.
    TileBatch plain, changed;
    // ResetTo has just emptied links_ and carves_, so this batch is the bare geometry, and the
    // comparison below finds every tile that the new links or shapes touch.
    PrepareTiles(AllTiles(), links_, carves_, plain);
    const bool dynamicChanged = !(links == links_ && carves == carves_);
    if (dynamicChanged)
        PrepareTiles(TilesChangedBy(links, carves), links, carves, changed);
    // The copied inputs still point into the two batches, so both must live until BuildTiles
    // returns. The changed tiles' results start at plain.inputs.size(), the offset given to
    // ApplyTiles.
    std::vector<TileBuildInput> inputs = plain.inputs;
    inputs.insert(inputs.end(), changed.inputs.begin(), changed.inputs.end());
    std::vector<TileData> built = BuildTiles(inputs, bake_.get());
    ApplyTiles(plain, built, 0);
    const bool walkable = tileCount_ > 0;
    links_ = std::move(links);
    carves_ = std::move(carves);
    ApplyTiles(changed, built, plain.inputs.size());
    if (dynamicChanged)
        ++generation_;
    return walkable;
}

// Compares old and new in both directions, so a moved obstacle yields the tiles it left as well as
// those it entered. A link counts for the tile of its start point alone, because Detour stores an
// off-mesh connection there. A shape reaches further by the border, since tiles next to it read it
// too.
std::vector<std::pair<int, int>> NavWorld::TilesChangedBy(const std::vector<OffMeshConnection>& links,
                                                          const std::vector<CarveShape>& carves) const {
    std::vector<std::pair<int, int>> tiles;
    auto linkTiles = [&](const std::vector<OffMeshConnection>& from,
                         const std::vector<OffMeshConnection>& other) {
        for (const auto& c : from)
            if (std::find(other.begin(), other.end(), c) == other.end())
                TilesOfBox(c.start.x, c.start.z, c.start.x, c.start.z, tiles);
    };
    const float reach = static_cast<float>(BorderCells(settings_)) * settings_.CellSize();
    auto carveTiles = [&](const std::vector<CarveShape>& from, const std::vector<CarveShape>& other) {
        for (const auto& c : from)
            if (std::find(other.begin(), other.end(), c) == other.end())
                TilesOfBox(c.minX - reach, c.minZ - reach, c.maxX + reach, c.maxZ + reach, tiles);
    };
    linkTiles(links_, links);
    linkTiles(links, links_);
    carveTiles(carves_, carves);
    carveTiles(carves, carves_);
    // Shapes may share tiles; sorting and removing repeats rebuilds each tile once and in a fixed
    // order.
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    return tiles;
}

void NavWorld::UpdateDynamic(std::vector<OffMeshConnection> links, std::vector<CarveShape> carves) {
    // Equal input leaves the generation alone, so code watching it sees no change.
    if (links == links_ && carves == carves_)
        return;
    // Must run before the moves below, as it compares against the old links_ and carves_.
    const std::vector<std::pair<int, int>> tiles = TilesChangedBy(links, carves);
    links_ = std::move(links);
    carves_ = std::move(carves);
    if (!mesh_)
        return;
    BuildTilesAt(tiles);
    ++generation_;
}

// Rounds down rather than towards zero, so a point just before the origin falls in tile -1 and not
// in tile 0. The result is not clamped and may lie outside the grid.
std::pair<int, int> NavWorld::TileOf(float x, float z) const {
    return {static_cast<int>(std::floor((x - orig_[0]) / tileWorld_)),
            static_cast<int>(std::floor((z - orig_[2]) / tileWorld_))};
}

// Appends to `out` without clearing it. Clamping cuts a box to the grid; one wholly outside ends
// up with its first tile past its last and adds nothing.
void NavWorld::TilesOfBox(float minX, float minZ, float maxX, float maxZ,
                          std::vector<std::pair<int, int>>& out) const {
    auto [x0, y0] = TileOf(minX, minZ);
    auto [x1, y1] = TileOf(maxX, maxZ);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, tilesX_ - 1);
    y1 = std::min(y1, tilesY_ - 1);
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            out.emplace_back(tx, ty);
}

// Expects a fresh batch, as inputs are appended. The inputs hold pointers to settings_, geometry_
// and tileTriangles_, so they must be used before the next ResetTo.
void NavWorld::PrepareTiles(std::vector<std::pair<int, int>> tiles,
                            const std::vector<OffMeshConnection>& links,
                            const std::vector<CarveShape>& carves, TileBatch& batch) const {
    const float cs = settings_.CellSize();
    const float reach = static_cast<float>(BorderCells(settings_)) * cs;
    batch.tiles = std::move(tiles);
    batch.inputOf.assign(batch.tiles.size(), SIZE_MAX);
    for (size_t i = 0; i < batch.tiles.size(); ++i) {
        const auto [tx, ty] = batch.tiles[i];
        TileBuildInput in;
        in.settings = &settings_;
        in.geometry = &geometry_;
        in.triangles = &tileTriangles_[static_cast<size_t>(ty * tilesX_ + tx)];
        in.tileX = tx;
        in.tileY = ty;
        in.bmin[0] = orig_[0] + static_cast<float>(tx) * tileWorld_;
        in.bmin[1] = orig_[1];
        in.bmin[2] = orig_[2] + static_cast<float>(ty) * tileWorld_;
        in.bmax[0] = in.bmin[0] + tileWorld_;
        in.bmax[1] = bmax_[1];
        in.bmax[2] = in.bmin[2] + tileWorld_;
        // A tile without triangles gets no input but stays in batch.tiles with SIZE_MAX, so
        // ApplyTiles still removes what stood there.
        if (in.triangles->empty())
            continue;
        // The input keeps pointers to this element's lists, so `pending` must not move its
        // elements as it grows.
        TileBatch::Pending& p = batch.pending.emplace_back();
        // The reach is the one TilesChangedBy uses. If the two differed, a tile could read a shape
        // and yet not be rebuilt when that shape changes.
        for (const auto& c : carves)
            if (c.maxX >= in.bmin[0] - reach && c.minX <= in.bmax[0] + reach &&
                c.maxZ >= in.bmin[2] - reach && c.minZ <= in.bmax[2] + reach)
                p.carves.push_back(c);
        for (const auto& c : links)
            if (TileOf(c.start.x, c.start.z) == std::make_pair(tx, ty))
                p.links.push_back(c);
        in.carves = &p.carves;
        in.links = &p.links;
        batch.inputOf[i] = batch.inputs.size();
        batch.inputs.push_back(in);
    }
}

// `first` is where this batch's results begin in `built`. The old tile has to go first, because
// addTile refuses an occupied place; if nothing replaces it, the place stays empty, as when a
// shape carves the whole tile away.
void NavWorld::ApplyTiles(TileBatch& batch, std::vector<TileData>& built, size_t first) {
    // The mesh sees the same removals and additions, in the same order, as one tile at a time.
    for (size_t i = 0; i < batch.tiles.size(); ++i) {
        const auto [tx, ty] = batch.tiles[i];
        if (const dtTileRef old = mesh_->getTileRefAt(tx, ty, 0); old != 0) {
            if (dtStatusSucceed(mesh_->removeTile(old, nullptr, nullptr)))
                --tileCount_;
        }
        if (batch.inputOf[i] == SIZE_MAX)
            continue;
        TileData& data = built[first + batch.inputOf[i]];
        if (!data.data)
            continue;
        // On success the mesh takes over the memory and frees it with the tile. On failure it
        // stays ours and must be freed here.
        if (dtStatusFailed(mesh_->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data.data);
            data.data = nullptr;
            continue;
        }
        // The mesh owns the data now, so `built` must not refer to it any longer.
        data.data = nullptr;
        ++tileCount_;
    }
}

void NavWorld::BuildTilesAt(const std::vector<std::pair<int, int>>& tiles) {
    TileBatch batch;
    PrepareTiles(tiles, links_, carves_, batch);
    std::vector<TileData> built = BuildTiles(batch.inputs, bake_.get());
    ApplyTiles(batch, built, 0);
}

// A polygon passes when its flags share a bit with the mask. Polygon flags have 16 bits, so a mask
// of -1 becomes 0xffff and lets all areas through, while 0 lets none through. Cost slots follow
// the plain areas, so a link with its own cost is priced by its slot but still admitted by its
// flag.
dtQueryFilter NavWorld::MakeFilter(int areaMask, const std::array<float, kAreaCount>& areaCosts) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    for (int a = 0; a < kAreaCount; ++a)
        filter.setAreaCost(a, areaCosts[static_cast<size_t>(a)]);
    for (size_t i = 0; i < costSlots_.size(); ++i)
        filter.setAreaCost(kFirstCostSlot + static_cast<int>(i), costSlots_[i]);
    return filter;
}

const dtQueryFilter& NavWorld::CachedFilter(int areaMask, const std::array<float, kAreaCount>& areaCosts,
                                            uint64_t costsVersion) const {
    if (costsVersion != filtersCostsVersion_) {
        // A new cost version makes every stored filter stale; references returned earlier end
        // here.
        filters_.clear();
        filtersCostsVersion_ = costsVersion;
    }
    for (const auto& [mask, filter] : filters_)
        if (mask == areaMask)
            return filter;
    return filters_.emplace_back(areaMask, MakeFilter(areaMask, areaCosts)).second;
}

// Detour prices polygons by area id, so a link's own cost needs an id of its own. Equal costs
// share a slot: costs 2, 5 and 2 get the first, second and first slot. A negative override means
// the area's normal cost.
uint8_t NavWorld::LinkArea(int area, float costOverride) {
    if (costOverride < 0.f)
        return static_cast<uint8_t>(area);
    for (size_t i = 0; i < costSlots_.size(); ++i)
        if (costSlots_[i] == costOverride)
            return static_cast<uint8_t>(kFirstCostSlot + i);
    if (kFirstCostSlot + static_cast<int>(costSlots_.size()) >= kMaxDetourAreas) {
        Log::Warning("Too many distinct navigation link costs; a link uses its area's cost instead");
        return static_cast<uint8_t>(area);
    }
    costSlots_.push_back(costOverride);
    // Filters made before now have no cost for the new slot.
    filters_.clear();
    return static_cast<uint8_t>(kFirstCostSlot + costSlots_.size() - 1);
}

// Half sizes of the search box around a position: radius 0.5 and height 2 search 0.5 to the sides
// and 1 up and down.
Vector3 NavWorld::PlacementExtents() const {
    return {settings_.agentRadius, settings_.agentHeight * 0.5f, settings_.agentRadius};
}

// Returns true only with a live query and a found polygon, so callers may use query_ afterwards
// without testing it. On failure `ref` is 0 and `nearest` is left unwritten.
bool NavWorld::FindNearest(Vector3 pos, Vector3 extents, const dtQueryFilter& filter, dtPolyRef& ref,
                           Vector3& nearest) const {
    ref = 0;
    if (!query_ || tileCount_ == 0)
        return false;
    const float p[3] = {pos.x, pos.y, pos.z};
    const float e[3] = {extents.x, extents.y, extents.z};
    float n[3];
    // Detour reports success with a zero reference when the box holds no matching polygon.
    if (dtStatusFailed(query_->findNearestPoly(p, e, &filter, &ref, n)) || ref == 0)
        return false;
    nearest = V(n);
    return true;
}

bool NavWorld::SamplePosition(Vector3 pos, float maxDistance, const dtQueryFilter& filter,
                              NavMeshHit& hit) const {
    hit = {};
    if (!(maxDistance > 0.f) || !std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z))
        return false;
    dtPolyRef ref;
    Vector3 nearest;
    if (!FindNearest(pos, {maxDistance, maxDistance, maxDistance}, filter, ref, nearest))
        return false;
    const float d = Vector3::Distance(pos, nearest);
    // The search covers a box, but the limit is a distance. With maxDistance 1, a point offset by
    // 0.8 along both x and z lies in the box yet is 1.13 away, and is refused.
    if (d > maxDistance)
        return false;
    hit.position = nearest;
    hit.distance = d;
    hit.mask = AreaBit(ref);
    hit.hit = true;
    return true;
}

// The start must lie within the placement box of the mesh, or the result comes back without
// polygons. The target is looked for ever more loosely, but only one found in the placement box
// can give PathComplete.
PathResult NavWorld::FindPath(Vector3 source, Vector3 target, const dtQueryFilter& filter) const {
    PathResult r;
    const Vector3 ext = PlacementExtents();
    if (!FindNearest(source, ext, filter, r.startRef, r.start))
        return r;
    dtPolyRef endRef;
    Vector3 endPos;
    bool exact = FindNearest(target, ext, filter, endRef, endPos);
    if (!exact) {
        // For radius 0.4 and height 2 this searches 2 to the sides and 4 up and down.
        const float wide = std::max(2.f, 4.f * settings_.agentRadius);
        if (!FindNearest(target, {wide, std::max(wide, settings_.agentHeight * 2.f), wide}, filter, endRef,
                         endPos)) {
            // Nothing near the target: head for the point of the start polygon closest to it.
            endRef = r.startRef;
            float c[3];
            const float t[3] = {target.x, target.y, target.z};
            query_->closestPointOnPoly(r.startRef, t, c, nullptr);
            endPos = V(c);
        }
    }
    polyBuffer_.resize(kMaxPathPolys);
    int count = 0;
    const float s[3] = {r.start.x, r.start.y, r.start.z};
    const float e[3] = {endPos.x, endPos.y, endPos.z};
    const dtStatus st =
        query_->findPath(r.startRef, endRef, s, e, &filter, polyBuffer_.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0)
        return r;
    r.polys.assign(polyBuffer_.begin(), polyBuffer_.begin() + count);
    // When the target cannot be reached, Detour returns the way to the closest polygon it found
    // and sets the partial flag. Comparing the last polygon also catches a path cut short by the
    // buffer.
    const bool reached = r.polys.back() == endRef && !(st & DT_PARTIAL_RESULT);
    if (reached) {
        r.end = endPos;
    } else {
        const float t[3] = {target.x, target.y, target.z};
        float c[3];
        // The path ends at the point of its last polygon closest to the target as asked for, not
        // to its snapped position.
        query_->closestPointOnPoly(r.polys.back(), t, c, nullptr);
        r.end = V(c);
    }
    r.status = reached && exact ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return r;
}

// Returns false when the corner list filled up before the end was reached, so more corners remain.
// Having no path counts as complete, with no corners. maxCorners must be at least 1, because the
// last flag is read when the list is full.
bool NavWorld::StraightPath(Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                            std::vector<Vector3>& corners, int maxCorners) const {
    corners.clear();
    if (!query_ || count <= 0)
        return true;
    std::vector<float> verts(static_cast<size_t>(maxCorners) * 3);
    std::vector<unsigned char> flags(static_cast<size_t>(maxCorners));
    int n = 0;
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    query_->findStraightPath(s, e, polys, count, verts.data(), flags.data(), nullptr, &n, maxCorners, 0);
    for (int i = 0; i < n; ++i)
        corners.push_back(V(&verts[static_cast<size_t>(i) * 3]));
    return !(n == maxCorners && !(flags[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END));
}

bool NavWorld::Raycast(Vector3 source, Vector3 target, const dtQueryFilter& filter, NavMeshHit& hit) const {
    hit = {};
    dtPolyRef startRef;
    Vector3 start;
    if (!FindNearest(source, PlacementExtents(), filter, startRef, start)) {
        // Off the mesh: blocked where it stands.
        hit.position = source;
        hit.hit = true;
        return true;
    }
    polyBuffer_.resize(kMaxPathPolys);
    int count = 0;
    float t = 0.f;
    float normal[3] = {0, 0, 0};
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {target.x, target.y, target.z};
    query_->raycast(startRef, s, e, &filter, &t, normal, polyBuffer_.data(), &count, kMaxPathPolys);
    const dtPolyRef last = count > 0 ? polyBuffer_[static_cast<size_t>(count - 1)] : startRef;
    // Detour leaves `t` at a huge value when nothing is hit, so up to 1 means a wall on the way.
    // From x 0 to x 8, a `t` of 0.25 is a hit at x 2.
    const bool blocked = t <= 1.f;
    Vector3 p = blocked ? start + (target - start) * t : target;
    float h = p.y;
    const float pp[3] = {p.x, p.y, p.z};
    // The ray runs in the ground plane, so the height is taken from the last polygon; if that
    // fails, the straight line's height stays.
    if (dtStatusSucceed(query_->getPolyHeight(last, pp, &h)))
        p.y = h;
    hit.position = p;
    hit.normal = blocked ? V(normal) : Vector3::Zero();
    // Measured from the snapped start, not from `source`.
    hit.distance = Vector3::Distance(start, p);
    hit.mask = AreaBit(last);
    hit.hit = blocked;
    return blocked;
}

bool NavWorld::FindClosestEdge(Vector3 source, const dtQueryFilter& filter, NavMeshHit& hit) const {
    hit = {};
    dtPolyRef ref;
    Vector3 start;
    if (!FindNearest(source, PlacementExtents(), filter, ref, start))
        return false;
    const float c[3] = {start.x, start.y, start.z};
    float dist = 0.f, pos[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    // With no wall in range the distance comes back as the search radius itself, so that value
    // means nothing was found.
    if (dtStatusFailed(query_->findDistanceToWall(ref, c, kEdgeSearchRadius, &filter, &dist, pos, normal)) ||
        dist >= kEdgeSearchRadius)
        return false;
    hit.position = V(pos);
    hit.normal = V(normal);
    hit.distance = dist;
    hit.mask = AreaBit(ref);
    hit.hit = true;
    return true;
}

// Reads the flags rather than the area id, which may be a cost slot for links. A reference to a
// tile since replaced fails the lookup and gives 0.
int NavWorld::AreaBit(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!mesh_ || dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)))
        return 0;
    return poly->flags;
}

} // namespace engine::detail
