/*
 * Reduces an obstacle to the world-space shape that navigation works with, and signals when that
 * shape changes. CarveFootprint builds it from the current transform: a convex ground outline for
 * a box, an upright cylinder otherwise, both with bounds. AvoidanceCircle derives its circle from
 * the same footprint. As long as registered_ is false, setters only store their values.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/detail/FieldChecks.h"
#include "engine/navigation/detail/NavDynamics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Positive when the turn from o through a to b goes from +x towards +z, zero when the three points
// are in line: (0,0), (1,0), (0,1) in x and z give 1.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex hull of points on the ground plane (monotone chain); returns the corner count.
int Hull(std::vector<Vector3> pts, Vector3* out) {
    // The chain needs its points ordered by x, then by z, as each pass sweeps from one extreme to
    // the other.
    std::sort(pts.begin(), pts.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Vector3> h(pts.size() * 2);
    size_t k = 0;
    for (const Vector3& p : pts) {
        // Dropping zero turns as well removes collinear points and duplicates. An upright box
        // projects its eight corners onto four places, two on each, and ends up with four hull
        // corners.
        while (k >= 2 && Cross2(h[k - 2], h[k - 1], p) <= 0.f)
            --k;
        h[k++] = p;
    }
    // The way back starts at the second-last point, and t stops it from popping corners of the
    // first chain. It finishes on the starting point again, hence the k - 1 below.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross2(h[k - 2], h[k - 1], pts[i]) <= 0.f)
            --k;
        h[k++] = pts[i];
    }
    const int n = std::min<int>(static_cast<int>(k) - 1, 8);
    for (int i = 0; i < n; ++i)
        out[i] = h[static_cast<size_t>(i)];
    return n;
}

} // namespace

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    shape_ = shape;
    Changed();
}
void NavMeshObstacle::SetCenter(const Vector3& center) {
    center_ = center;
    Changed();
}
void NavMeshObstacle::SetSize(const Vector3& size) {
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    Changed();
}
// A non-finite radius keeps the previous value, since max alone would let infinity through;
// SetHeight does the same.
void NavMeshObstacle::SetRadius(float radius) {
    radius_ = std::isfinite(radius) ? std::max(0.f, radius) : radius_;
    Changed();
}
void NavMeshObstacle::SetHeight(float height) {
    height_ = std::isfinite(height) ? std::max(0.f, height) : height_;
    Changed();
}
void NavMeshObstacle::SetCarving(bool carving) {
    carving_ = carving;
    Changed();
}

void NavMeshObstacle::Changed() {
    if (registered_)
        if (NavigationSystem* nav = NavigationSystem::Existing())
            nav->DynamicChanged();
}

detail::CarveShape NavMeshObstacle::CarveFootprint(float below) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 c = t.TransformPoint(center_);
    detail::CarveShape s;
    if (shape_ == NavMeshObstacleShape::Box) {
        const Quaternion r = t.rotation();
        // Scale goes into the half extents before the rotation, so they are measured along the
        // box's own axes. Absolute values keep mirrored objects from giving negative extents.
        const Vector3 half =
            Vector3::Scale(size_, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * 0.5f;
        std::vector<Vector3> pts;
        s.minY = s.maxY = c.y;
        // The three low bits of i pick the sign on x, y and z: i = 5 is the +x, -y, +z corner. All
        // eight are needed because a tilted box can show up to six of them in its outline.
        for (int i = 0; i < 8; ++i) {
            const Vector3 p = c + r * Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                              (i & 4) ? half.z : -half.z};
            pts.push_back(p);
            s.minY = std::min(s.minY, p.y);
            s.maxY = std::max(s.maxY, p.y);
        }
        s.box = true;
        s.cornerCount = Hull(pts, s.corners);
        s.minX = s.maxX = s.corners[0].x;
        s.minZ = s.maxZ = s.corners[0].z;
        for (int i = 0; i < s.cornerCount; ++i) {
            s.minX = std::min(s.minX, s.corners[i].x);
            s.maxX = std::max(s.maxX, s.corners[i].x);
            s.minZ = std::min(s.minZ, s.corners[i].z);
            s.maxZ = std::max(s.maxZ, s.corners[i].z);
        }
    } else {
        // The object's rotation does not tilt this shape; it only moves the centre, through
        // TransformPoint.
        const float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z));
        const float h = height_ * std::fabs(scale.y);
        s.box = false;
        s.radius = r;
        s.minY = c.y - h * 0.5f;
        s.maxY = c.y + h * 0.5f;
        s.center = {c.x, s.minY, c.z};
        s.minX = c.x - r;
        s.maxX = c.x + r;
        s.minZ = c.z - r;
        s.maxZ = c.z + r;
    }
    // Lowering the bottom comes last, so the cylinder's centre, which lies at its base, has to be
    // set to the new minY again.
    s.minY -= below;
    if (!s.box)
        s.center.y = s.minY;
    return s;
}

void NavMeshObstacle::AvoidanceCircle(Vector3& center, float& radius) const {
    const detail::CarveShape s = CarveFootprint(0.f);
    center = {(s.minX + s.maxX) * 0.5f, (s.minY + s.maxY) * 0.5f, (s.minZ + s.maxZ) * 0.5f};
    // A box uses half the diagonal of its axis-aligned bounds, which encloses it but grows as it
    // turns: a unit box gives 0.71 unrotated and 1 at 45 degrees about the vertical.
    radius = s.box ? 0.5f * std::hypot(s.maxX - s.minX, s.maxZ - s.minZ) : s.radius;
}

void NavMeshObstacle::OnEnable() {
    if (NavigationSystem* nav = NavigationSystem::Current()) {
        nav->AddObstacle(*this);
        registered_ = true;
    }
}

void NavMeshObstacle::OnDisable() {
    if (!registered_)
        return;
    registered_ = false;
    if (NavigationSystem* nav = NavigationSystem::Existing())
        nav->RemoveObstacle(*this);
}

void NavMeshObstacle::Register(TypeRegistry& r) {
    using O = NavMeshObstacle;
    r.Component<O>("NavMeshObstacle")
        .Property("shape", &O::shape, &O::SetShape)
        .Property("center", &O::center, &O::SetCenter)
        .Property("size", &O::size, &O::SetSize)
        .Property("radius", &O::radius, &O::SetRadius)
        .Check(detail::NotNegative)
        .Property("height", &O::height, &O::SetHeight)
        .Check(detail::NotNegative)
        .Property("carving", &O::carving, &O::SetCarving);
}

} // namespace engine
