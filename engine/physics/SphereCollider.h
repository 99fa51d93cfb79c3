#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

// A sphere collider; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;

    // Centre in local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Radius in local units (a negative value is taken as positive).
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderGeometry geometry() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace engine
