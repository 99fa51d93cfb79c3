#pragma once

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPathStatus.h"

#include <span>
#include <vector>

namespace engine {

// A computed path: its corners (start and end included) and its status.
class NavMeshPath {
public:
    // The corners from start to end; empty for an invalid path.
    const std::vector<Vector3>& corners() const { return corners_; }
    // Complete, partial or invalid.
    NavMeshPathStatus status() const { return status_; }
    // Copies as many corners as fit into `results`; returns the number of corners written.
    int GetCornersNonAlloc(std::span<Vector3> results) const;
    // Empties the path (status invalid).
    void ClearCorners();
    // Length along the corners.
    float Length() const;

    // Fills the path (navigation internals).
    void Assign(NavMeshPathStatus status, std::vector<Vector3> corners);

private:
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

} // namespace engine
