#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class TypeRegistry;

class Rigidbody;
namespace detail {
class PhysicsScene;
struct ColliderProxy;
} // namespace detail

// Base of the collider shapes. A collider is in the physics world while it is enabled and its
// object is active. Colliders on an object or its children that have a Rigidbody above them
// (the nearest one) move with that body as one compound; the others are static.
// Triggers report overlaps instead of colliding; the flag may change at run time (the old
// overlaps end without Exit callbacks and the new kind starts with Enter on the next step).
class Collider : public Behaviour {
public:
    ~Collider() override;

    // Whether this collider only reports overlaps (no collision response).
    bool isTrigger() const { return isTrigger_; }
    // Makes the collider a trigger or a solid shape.
    void SetIsTrigger(bool trigger);
    // The surface material (friction and bounciness).
    const PhysicMaterial& material() const { return material_; }
    // Replaces the surface material.
    void SetMaterial(const PhysicMaterial& material);
    // The nearest Rigidbody on this object or an ancestor, or nullptr (static collider).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty (zero at the origin) while the collider is disabled
    // or its object inactive, like the mobile engine.
    Bounds bounds() const;
    // Nearest point of the shape to `position`; `position` itself when inside. A concave mesh
    // returns its nearest surface point.
    Vector3 ClosestPoint(const Vector3& position) const;
    // Nearest point of bounds() to `position`.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
    // True while the collider is in a physics world.
    bool IsInPhysicsWorld() const { return proxy_ != nullptr; }
    // The shape in world space, scale applied (valid whether enabled or not).
    virtual ColliderGeometry geometry() const = 0;

    // Joins the current engine's physics world.
    void OnEnable() override;
    // Leaves the physics world.
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    Collider() = default;
    // Subclasses call this when their shape parameters change.
    void MarkShapeDirty();

private:
    friend class detail::PhysicsScene;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    detail::ColliderProxy* proxy_ = nullptr;
};

} // namespace engine
