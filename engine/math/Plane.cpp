/*
 * Finds where a ray meets a plane and prints planes for diagnostics.
 */
#include "engine/math/Plane.h"

#include <ostream>

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.f)) {
        enter = 0.f;
        return false;
    }
    // Solves Dot(normal, origin + direction * enter) + distance = 0. From height 5 straight down
    // to the ground plane, -5 / -1 gives 5; starting on the plane gives 0 and false.
    enter = toPlane / along;
    return enter > 0.f;
}

std::ostream& operator<<(std::ostream& os, const Plane& p) {
    return os << "(normal:" << p.normal << ", distance:" << p.distance << ')';
}

} // namespace engine
