#pragma once

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshQueryFilter.h"

#include <string_view>

namespace engine {

// Static queries on the current engine's navigation meshes. The overloads with an area mask use
// the mesh of agent type 0; a NavMeshQueryFilter picks another. Points count as on the mesh when
// a polygon lies within the mesh's agent radius sideways and half its agent height vertically.
class NavMesh {
public:
    // Every area.
    static constexpr int AllAreas = -1;

    // Nearest mesh point within `maxDistance` of `sourcePosition` (straight-line distance).
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               const NavMeshQueryFilter& filter);
    // Nearest boundary edge of the mesh to `sourcePosition` (searched up to 30 m away); false
    // when the source is off the mesh or no edge is that close.
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask);
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit,
                                const NavMeshQueryFilter& filter);
    // Walks the mesh in a straight line; true when something blocks it before `targetPosition`
    // (hit is where and the wall normal). A source off the mesh is blocked where it stands.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        const NavMeshQueryFilter& filter);
    // Computes a path; true unless it is invalid (partial paths count). Complete means the end
    // reaches the target within the on-mesh tolerance; partial stops at the nearest reachable
    // point; invalid means the source is off the mesh (or there is no mesh).
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                              const NavMeshQueryFilter& filter, NavMeshPath& path);

    // Area index of a name, or -1.
    static int GetAreaFromName(std::string_view areaName);
    // Travel cost multiplier of an area.
    static float GetAreaCost(int areaIndex);
    static void SetAreaCost(int areaIndex, float cost);
};

} // namespace engine
