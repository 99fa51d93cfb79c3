#include "engine/math/Bounds.h"

#include <ostream>
#include <utility>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box between the latest entry and the earliest exit.
    Vector3 mn = min(), mx = max();
    float tMin = -Mathf::Infinity, tMax = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < mn[axis] || o > mx[axis])
                return false;
            continue;
        }
        float t1 = (mn[axis] - o) / d, t2 = (mx[axis] - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = Mathf::Max(tMin, t1);
        tMax = Mathf::Min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    if (tMax < 0.f)
        return false; // box entirely behind the origin
    distance = tMin;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}

} // namespace engine
