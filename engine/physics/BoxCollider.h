#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

// A box collider: centre and size in the object's local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    // Centre of the box in local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Full size of the box in local space (negative components are taken as positive).
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);

    ColliderGeometry geometry() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

} // namespace engine
