#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

// A capsule collider along one local axis. The height includes both caps; a height below twice
// the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;

    // Centre in local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Radius in local units.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Total height (caps included) in local units.
    float height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z. Other values are refused with an error.
    int direction() const { return direction_; }
    void SetDirection(int direction);

    ColliderGeometry geometry() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

} // namespace engine
