/*
 * Turns a local centre and size into a world-space box. Setters mark the shape dirty so that an
 * edit isn't missed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    MarkShapeDirty();
}

ColliderGeometry BoxCollider::geometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Box;
    g.position = t.TransformPoint(center_);
    g.rotation = t.rotation();
    // Absolute values keep the extents positive under a negative size or mirrored scale: size 2 at
    // scale -3 gives 3.
    g.halfExtents =
        Vector3(std::fabs(size_.x * s.x), std::fabs(size_.y * s.y), std::fabs(size_.z * s.z)) * 0.5f;
    return g;
}

void BoxCollider::Register(TypeRegistry& r) {
    r.Component<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

} // namespace engine
