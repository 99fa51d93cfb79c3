/*
 * Keeps a path's corners and status in step: Assign replaces both, ClearCorners resets both.
 */
#include "engine/navigation/NavMeshPath.h"

#include <algorithm>

namespace engine {

int NavMeshPath::GetCornersNonAlloc(std::span<Vector3> results) const {
    // The smaller size bounds the copy: 5 corners into a span of 3 writes the first 3.
    const size_t n = std::min(results.size(), corners_.size());
    std::copy_n(corners_.begin(), n, results.begin());
    return static_cast<int>(n);
}

void NavMeshPath::ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
}

float NavMeshPath::Length() const {
    float total = 0.f;
    // Starting at 1 gives each corner a predecessor; with fewer than two corners the length stays
    // 0.
    for (size_t i = 1; i < corners_.size(); ++i)
        total += Vector3::Distance(corners_[i - 1], corners_[i]);
    return total;
}

void NavMeshPath::Assign(NavMeshPathStatus status, std::vector<Vector3> corners) {
    status_ = status;
    corners_ = std::move(corners);
}

} // namespace engine
