/*
 * Answers static navigation queries by passing them to the mesh of the requested agent type. The
 * overloads that take an area mask pair it with agent type 0 and call the filter overload, so each
 * query has one real body. That body clears its output first, then resolves the filter to a mesh,
 * and only then searches, so a failed call leaves no result of an earlier one behind. The area
 * functions ask the current NavigationSystem directly.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {

struct Target {
    detail::NavWorld* world = nullptr;
    dtQueryFilter filter;
};

// Turns an agent type and area mask into a mesh and a Detour filter. world stays null when there
// is no current system or it has no mesh for the type; filter then keeps its default, so callers
// test world before using either.
Target Resolve(const NavMeshQueryFilter& f) {
    Target t;
    if (NavigationSystem* nav = NavigationSystem::Current()) {
        t.world = nav->World(f.agentTypeID);
        if (t.world)
            t.filter = nav->Filter(*t.world, f.areaMask);
    }
    return t;
}

} // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    return SamplePosition(sourcePosition, hit, maxDistance, NavMeshQueryFilter{0, areaMask});
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             const NavMeshQueryFilter& filter) {
    hit = {};
    Target t = Resolve(filter);
    return t.world && t.world->SamplePosition(sourcePosition, maxDistance, t.filter, hit);
}

bool NavMesh::FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask) {
    return FindClosestEdge(sourcePosition, hit, NavMeshQueryFilter{0, areaMask});
}

bool NavMesh::FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit,
                              const NavMeshQueryFilter& filter) {
    hit = {};
    Target t = Resolve(filter);
    return t.world && t.world->FindClosestEdge(sourcePosition, t.filter, hit);
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask) {
    return Raycast(sourcePosition, targetPosition, hit, NavMeshQueryFilter{0, areaMask});
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      const NavMeshQueryFilter& filter) {
    hit = {};
    Target t = Resolve(filter);
    // With no mesh the ray counts as blocked at its source. True means blocked here, not that the
    // query succeeded.
    if (!t.world) {
        hit.position = sourcePosition;
        hit.hit = true;
        return true;
    }
    return t.world->Raycast(sourcePosition, targetPosition, t.filter, hit);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    return CalculatePath(sourcePosition, targetPosition, NavMeshQueryFilter{0, areaMask}, path);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                            const NavMeshQueryFilter& filter, NavMeshPath& path) {
    path.ClearCorners();
    Target t = Resolve(filter);
    if (!t.world)
        return false;
    detail::PathResult r = t.world->FindPath(sourcePosition, targetPosition, t.filter);
    if (r.status == NavMeshPathStatus::PathInvalid)
        return false;
    // FindPath gives a chain of polygons; StraightPath turns it into corner points. It runs
    // between the path's own ends, which can differ from the arguments, as with a partial path.
    std::vector<Vector3> corners;
    t.world->StraightPath(r.start, r.end, r.polys.data(), static_cast<int>(r.polys.size()), corners);
    path.Assign(r.status, std::move(corners));
    return true;
}

int NavMesh::GetAreaFromName(std::string_view areaName) {
    NavigationSystem* nav = NavigationSystem::Current();
    return nav ? nav->GetAreaFromName(areaName) : -1;
}

float NavMesh::GetAreaCost(int areaIndex) {
    NavigationSystem* nav = NavigationSystem::Current();
    // A multiplier of 1 leaves distances unweighted.
    return nav ? nav->GetAreaCost(areaIndex) : 1.f;
}

void NavMesh::SetAreaCost(int areaIndex, float cost) {
    if (NavigationSystem* nav = NavigationSystem::Current())
        nav->SetAreaCost(areaIndex, cost);
}

} // namespace engine
