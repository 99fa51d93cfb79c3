#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class TypeRegistry;

// A solid box that navigation surfaces build from, without a physics collider (floors, walls).
class NavMeshSourceBox : public Behaviour {
public:
    NavMeshSourceBox() = default;

    // Centre in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    // Full size in local space.
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }
    // Area of the box's faces (-1: the surface's default area).
    int area() const { return area_; }
    void SetArea(int area) { area_ = area; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
    int area_ = -1;
};

} // namespace engine
