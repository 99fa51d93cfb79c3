#pragma once

namespace engine {

// How a navigation mesh is voxelised for one agent type. Surfaces of the same agent type share
// one mesh, so they must agree on these values (the first registered surface wins).
struct NavMeshBuildSettings {
    int agentTypeID = 0;       // agent type the mesh serves
    float agentRadius = 0.5f;  // walls are kept this far from the walkable area
    float agentHeight = 2.f;   // free height needed above the floor
    float agentSlope = 45.f;   // steepest walkable slope, degrees
    float agentClimb = 0.4f;   // highest step an agent walks up
    float voxelSize = 0.f;     // horizontal cell size; 0 = a third of the radius
    int tileSize = 64;         // tile width in cells (obstacles and links rebuild whole tiles)
    float minRegionArea = 2.f; // smaller islands (square metres) are dropped

    // The cell size actually used.
    float CellSize() const { return voxelSize > 0.f ? voxelSize : agentRadius / 3.f; }
};

} // namespace engine
