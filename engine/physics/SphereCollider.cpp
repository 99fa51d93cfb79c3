/*
 * Describes a sphere by a local centre and radius. The setters mark the shape dirty after each
 * change, and geometry() works out the world-space sphere from the current transform on every
 * call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    MarkShapeDirty();
}

ColliderGeometry SphereCollider::geometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Sphere;
    g.position = t.TransformPoint(center_);
    g.rotation = t.rotation();
    // A sphere cannot stretch per axis, so radius 0.5 under scale (1, -3, 2) becomes 1.5; absolute
    // values handle mirrored scales.
    g.radius = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return g;
}

void SphereCollider::Register(TypeRegistry& r) {
    r.Component<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

} // namespace engine
