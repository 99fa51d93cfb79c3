#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshObstacleShape.h"

namespace engine {

class TypeRegistry;

namespace detail {
struct CarveShape;
}

// Something agents must go around. A carving obstacle cuts a hole in the mesh (grown by the agent
// radius) by rebuilding the tiles under it whenever it is enabled, disabled, changed or moved, so
// paths route around it and open again once it is gone. A non-carving obstacle stays out of the
// mesh; agents only steer clear of it, as of another agent.
class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacle() = default;
    ~NavMeshObstacle() override;

    // Box or upright capsule.
    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape shape);
    // Centre in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Box size in local space.
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);
    // Capsule radius (scaled by the larger horizontal scale).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Capsule height (scaled by the vertical scale).
    float height() const { return height_; }
    void SetHeight(float height);
    // Whether it cuts the mesh.
    bool carving() const { return carving_; }
    void SetCarving(bool carving);

    // World footprint for carving, extended `below` under its bottom (navigation internals).
    detail::CarveShape CarveFootprint(float below) const;
    // Horizontal centre and radius of the circle agents keep out of (navigation internals).
    void AvoidanceCircle(Vector3& center, float& radius) const;

    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Changed();

    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vector3 center_;
    Vector3 size_ = Vector3::One();
    float radius_ = 0.5f;
    float height_ = 2.f;
    bool carving_ = false;
    bool registered_ = false;
};

} // namespace engine
