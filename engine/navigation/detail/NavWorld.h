#pragma once

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPathStatus.h"
#include "engine/navigation/detail/NavDynamics.h"
#include "engine/navigation/detail/NavGeometry.h"
#include "engine/navigation/detail/TileBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

// Areas 0..15 are the user's (Detour's poly flags have 16 bits); Detour areas from 16 up are
// cost slots for links that override their cost.
constexpr int kAreaCount = 16;
constexpr int kFirstCostSlot = 16;
constexpr int kMaxDetourAreas = 64;

// Result of a path query in Detour terms.
struct PathResult {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    dtPolyRef startRef = 0;
    Vector3 start; // the start snapped on the mesh
    Vector3 end;   // where the path ends (the target, or the nearest reachable point)
    std::vector<dtPolyRef> polys;
};

// The tiled Detour mesh of one agent type, with its shared query object. Tiles are built from
// the merged geometry of every surface of the type; links and carving obstacles rebuild only the
// tiles they touch.
class NavWorld {
public:
    // Tiles found in `bake` (when given) are taken from it instead of built.
    explicit NavWorld(const NavMeshBuildSettings& settings, std::shared_ptr<NavTileBake> bake = nullptr);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Build settings of the mesh.
    const NavMeshBuildSettings& settings() const { return settings_; }
    // Rebuilds every tile. False (and an empty mesh) when nothing walkable came out.
    bool Build(NavGeometry geometry, std::vector<OffMeshConnection> links, std::vector<CarveShape> carves);
    // Replaces links and carving shapes, rebuilding the tiles the changed ones touch.
    void UpdateDynamic(std::vector<OffMeshConnection> links, std::vector<CarveShape> carves);
    // The mesh Build(geometry, {}, {}) and then UpdateDynamic(links, carves) make, down to the order
    // tiles enter it, with every tile built in one parallel batch. False as Build.
    bool BuildWithDynamic(NavGeometry geometry, std::vector<OffMeshConnection> links,
                          std::vector<CarveShape> carves);
    // Whether the mesh has at least one tile.
    bool hasTiles() const { return tileCount_ > 0; }
    // Changes each time tiles change (poly references may then be stale).
    uint64_t generation() const { return generation_; }

    // Detour objects (valid while hasTiles()).
    const dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }

    // Filter including the areas of `areaMask`, with the current area costs.
    dtQueryFilter MakeFilter(int areaMask, const std::array<float, kAreaCount>& areaCosts) const;
    // The same filter, built once per area mask and kept until `costsVersion` or the link cost
    // slots change; the reference stays valid until then.
    const dtQueryFilter& CachedFilter(int areaMask, const std::array<float, kAreaCount>& areaCosts,
                                      uint64_t costsVersion) const;
    // Detour area for a link of `area` with `costOverride` (< 0: the area's own cost).
    uint8_t LinkArea(int area, float costOverride);

    // Box half-extents within which a point counts as on the mesh.
    Vector3 PlacementExtents() const;
    // Nearest polygon within `extents`; false when none.
    bool FindNearest(Vector3 pos, Vector3 extents, const dtQueryFilter& filter, dtPolyRef& ref,
                     Vector3& nearest) const;
    // Nearest mesh point within `maxDistance` (true distance, not the search box).
    bool SamplePosition(Vector3 pos, float maxDistance, const dtQueryFilter& filter, NavMeshHit& hit) const;
    // Polygon path from `source` to `target`, status decided by the placement tolerance.
    PathResult FindPath(Vector3 source, Vector3 target, const dtQueryFilter& filter) const;
    // Corners of a polygon path from `start` to `end`; false when they exceed `maxCorners`.
    bool StraightPath(Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                      std::vector<Vector3>& corners, int maxCorners = 256) const;
    // Mesh raycast; true when blocked before the target.
    bool Raycast(Vector3 source, Vector3 target, const dtQueryFilter& filter, NavMeshHit& hit) const;
    // Nearest boundary edge to `source`; false when off the mesh or none within the search radius.
    bool FindClosestEdge(Vector3 source, const dtQueryFilter& filter, NavMeshHit& hit) const;
    // Area bit of a polygon.
    int AreaBit(dtPolyRef ref) const;

private:
    std::pair<int, int> TileOf(float x, float z) const;
    void TilesOfBox(float minX, float minZ, float maxX, float maxZ,
                    std::vector<std::pair<int, int>>& out) const;
    // Tiles to build, with each tile's own carves and links; a deque keeps those in place while
    // inputs point at them.
    struct TileBatch {
        struct Pending {
            std::vector<CarveShape> carves;
            std::vector<OffMeshConnection> links;
        };
        std::vector<std::pair<int, int>> tiles;
        std::deque<Pending> pending;
        std::vector<TileBuildInput> inputs;
        std::vector<size_t> inputOf; // per tile, its input, or SIZE_MAX when nothing is in it
    };

    // Sets up an empty mesh over `geometry` with no links or carves; false when none can be made.
    bool ResetTo(NavGeometry geometry);
    // Every tile of the mesh, row by row.
    std::vector<std::pair<int, int>> AllTiles() const;
    // The tiles the difference between the current links and carves and these touch, sorted.
    std::vector<std::pair<int, int>> TilesChangedBy(const std::vector<OffMeshConnection>& links,
                                                    const std::vector<CarveShape>& carves) const;
    // Adds to `batch` the inputs of `tiles` with `links` and `carves` (kept alive by the caller).
    void PrepareTiles(std::vector<std::pair<int, int>> tiles, const std::vector<OffMeshConnection>& links,
                      const std::vector<CarveShape>& carves, TileBatch& batch) const;
    // Puts the tiles of `batch` into the mesh (removing what was there) in list order;
    // `built[first + i]` is the data of the batch's input i.
    void ApplyTiles(TileBatch& batch, std::vector<TileData>& built, size_t first);
    // Rebuilds the tiles at `tiles` (removing what was there), adding them in list order.
    void BuildTilesAt(const std::vector<std::pair<int, int>>& tiles);
    void ResetMesh();

    NavMeshBuildSettings settings_;
    std::shared_ptr<NavTileBake> bake_;
    NavGeometry geometry_;
    std::vector<OffMeshConnection> links_;
    std::vector<CarveShape> carves_;
    std::vector<std::vector<int>> tileTriangles_; // per tile, the triangles overlapping it
    float orig_[3] = {0, 0, 0};
    float bmax_[3] = {0, 0, 0};
    float tileWorld_ = 1.f;
    int tilesX_ = 0, tilesY_ = 0;
    int tileCount_ = 0;
    uint64_t generation_ = 0;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::vector<float> costSlots_; // cost of each slot from kFirstCostSlot
    mutable std::vector<dtPolyRef> polyBuffer_;
    // Built filters by area mask; a deque so that references survive later additions.
    mutable std::deque<std::pair<int, dtQueryFilter>> filters_;
    mutable uint64_t filtersCostsVersion_ = 0;
};

} // namespace engine::detail
