#pragma once

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cstdint>
#include <memory>

namespace engine {

class TypeRegistry;

namespace detail {
struct NavGeometry;
}

// Builds navigation data at run time from the static geometry under it: solid physics colliders
// (box, sphere, capsule, mesh) and NavMeshSourceMesh / NavMeshSourceBox components, honouring
// NavMeshModifier. The data is a snapshot taken by BuildNavMesh; while the surface is enabled it
// joins the one mesh of its agent type, merged with every other surface of that type (so paths
// cross from one surface to the next).
class NavMeshSurface : public Behaviour {
public:
    // Which objects the build reads.
    enum class CollectObjects {
        All,      // every object of the scene
        Children, // this object and its children
    };

    NavMeshSurface() = default;
    ~NavMeshSurface() override;

    // Agent type served.
    int agentTypeID() const { return settings_.agentTypeID; }
    void SetAgentTypeID(int id) { settings_.agentTypeID = id; }
    // Agent radius: walls are kept this far away.
    float agentRadius() const { return settings_.agentRadius; }
    void SetAgentRadius(float radius);
    // Free height needed above the walkable floor.
    float agentHeight() const { return settings_.agentHeight; }
    void SetAgentHeight(float height);
    // Steepest walkable slope in degrees.
    float maxSlope() const { return settings_.agentSlope; }
    void SetMaxSlope(float degrees);
    // Highest step an agent walks up.
    float stepHeight() const { return settings_.agentClimb; }
    void SetStepHeight(float height);
    // Horizontal voxel size (0: a third of the radius).
    float voxelSize() const { return settings_.voxelSize; }
    void SetVoxelSize(float size);
    // Tile width in voxels.
    int tileSize() const { return settings_.tileSize; }
    void SetTileSize(int cells);
    // Islands smaller than this (square metres) are dropped.
    float minRegionArea() const { return settings_.minRegionArea; }
    void SetMinRegionArea(float area);
    // Area given to geometry without an override.
    int defaultArea() const { return defaultArea_; }
    void SetDefaultArea(int area) { defaultArea_ = area; }
    // Layers whose objects are read.
    int32_t layerMask() const { return layerMask_; }
    void SetLayerMask(int32_t mask) { layerMask_ = mask; }
    // Which objects are read.
    CollectObjects collectObjects() const { return collect_; }
    void SetCollectObjects(CollectObjects collect) { collect_ = collect; }
    // Skip the geometry of objects carrying a NavMeshAgent (default true).
    bool ignoreNavMeshAgent() const { return ignoreAgents_; }
    void SetIgnoreNavMeshAgent(bool ignore) { ignoreAgents_ = ignore; }
    // Skip the geometry of objects carrying a NavMeshObstacle (default true).
    bool ignoreNavMeshObstacle() const { return ignoreObstacles_; }
    void SetIgnoreNavMeshObstacle(bool ignore) { ignoreObstacles_ = ignore; }
    // All build settings at once.
    const NavMeshBuildSettings& buildSettings() const { return settings_; }

    // Reads the geometry now and replaces the surface's data; the mesh is up to date for the next
    // query. Without any geometry the surface keeps no data (with a warning).
    void BuildNavMesh();
    // Drops the data.
    void RemoveData();
    // Whether the surface has navigation data.
    bool hasData() const { return data_ != nullptr; }
    // The snapshot (navigation internals).
    const detail::NavGeometry* data() const { return data_.get(); }

    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    NavMeshBuildSettings settings_;
    int defaultArea_ = 0;
    int32_t layerMask_ = ~0;
    CollectObjects collect_ = CollectObjects::Children;
    bool ignoreAgents_ = true;
    bool ignoreObstacles_ = true;
    bool registered_ = false;
    std::shared_ptr<const detail::NavGeometry> data_;
};

} // namespace engine
