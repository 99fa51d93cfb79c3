/*
 * Turns a capsule's local settings into world-space geometry. Setters mark the shape dirty after a
 * change, and the geometry is worked out afresh from the transform on each call.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::fabs(height);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
    // A refused value leaves the old axis in place and the shape unmarked, so geometry() can rely
    // on 0 to 2.
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider.direction must be 0 (X), 1 (Y) or 2 (Z); got " +
                       std::to_string(direction),
                   this);
        return;
    }
    direction_ = direction;
    MarkShapeDirty();
}

ColliderGeometry CapsuleCollider::geometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y), sz = std::fabs(s.z);
    float axisScale = direction_ == 0 ? sx : (direction_ == 2 ? sz : sy);
    // The cross-section stays round under uneven scale by taking the larger of the two scales
    // across the axis.
    float radiusScale =
        direction_ == 0 ? std::max(sy, sz) : (direction_ == 2 ? std::max(sx, sy) : std::max(sx, sz));
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Capsule;
    g.position = t.TransformPoint(center_);
    g.rotation = t.rotation();
    g.axis = direction_;
    g.radius = radius_ * radiusScale;
    // Half the height less one cap, kept from going negative. Height 2 and radius 0.5 along Y at
    // scale (1, 2, 3) give radius 1.5 and half height 2 - 1.5 = 0.5.
    g.halfHeight = std::max(0.f, height_ * axisScale * 0.5f - g.radius);
    return g;
}

void CapsuleCollider::Register(TypeRegistry& r) {
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection)
        .Check([](int d) {
            return d >= 0 && d <= 2 ? std::string()
                                    : "direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(d);
        });
}

} // namespace engine
