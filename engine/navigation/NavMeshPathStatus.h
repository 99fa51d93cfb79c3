#pragma once

namespace engine {

// Outcome of a path query.
enum class NavMeshPathStatus {
    PathComplete, // the path ends at the requested point
    PathPartial,  // the path ends at the nearest reachable point
    PathInvalid,  // no path: the start is not on the mesh
};

} // namespace engine
