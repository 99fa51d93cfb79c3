#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavTileBake.h"
#include "engine/navigation/detail/NavDynamics.h"
#include "engine/navigation/detail/NavGeometry.h"

#include <vector>

namespace engine::detail {

// Everything one tile is built from.
struct TileBuildInput {
    const NavMeshBuildSettings* settings = nullptr;
    const NavGeometry* geometry = nullptr;
    const std::vector<int>* triangles = nullptr; // triangle indices overlapping the tile
    const std::vector<CarveShape>* carves = nullptr;
    const std::vector<OffMeshConnection>* links = nullptr;
    int tileX = 0, tileY = 0;
    float bmin[3] = {0, 0, 0}; // tile bounds without the border
    float bmax[3] = {0, 0, 0};
};

// Detour tile data (allocated with dtAlloc, to be owned by the navmesh).
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// Voxel cell height used for every mesh.
float CellHeight(const NavMeshBuildSettings& settings);
// Cells added around each tile so that walls just outside it still erode it.
int BorderCells(const NavMeshBuildSettings& settings);

// Runs the Recast pipeline for one tile. Returns empty data when nothing walkable is in it.
TileData BuildTile(const TileBuildInput& input);
// Digest of everything BuildTile reads from `input`, the key of the tile in a bake.
NavTileBake::Key TileKey(const TileBuildInput& input);
// Builds the tiles of `inputs` on a few worker threads (tiles are independent), the results in
// input order, so the mesh they are added to is exactly the one a single thread would make. Tiles
// found in `bake` are copied from it instead; built and found ones are recorded in it.
std::vector<TileData> BuildTiles(const std::vector<TileBuildInput>& inputs, NavTileBake* bake = nullptr);

} // namespace engine::detail
