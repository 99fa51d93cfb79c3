#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class TypeRegistry;
namespace detail {
class PhysicsScene;
struct JointProxy;
} // namespace detail

// Base of the joints that tie the Rigidbody on this object to a connected body (or to the world
// when there is none). The anchor and axes are in this object's local space. With
// autoConfigureConnectedAnchor (the default) the connected side is taken from the poses when the
// joint first acts, so the joint starts at rest. Connected bodies do not collide with each other
// unless enableCollision is set. A joint without a Rigidbody on its object does nothing (warned once).
class Joint : public Component {
public:
    // Abstract: only the concrete joints are made.
    ~Joint() override = 0;

    // The body at the other end, or nullptr for the world.
    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // Joint position in this object's local space.
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    // Main axis in local space (the hinge axis; the twist axis of a character joint).
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    // Joint position in the connected body's local space (world space without one).
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    // Sets the connected anchor and turns automatic configuration off.
    void SetConnectedAnchor(const Vector3& anchor);
    // Whether the connected side is taken from the poses when the joint first acts.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // Joins the current engine's physics world.
    void OnEnable() override;
    // Leaves the physics world.
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    Joint() = default;
    // Subclasses call this when their limits change.
    void MarkJointDirty();

private:
    friend class detail::PhysicsScene;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::Right();
    Vector3 connectedAnchor_;
    Quaternion connectedRotation_;
    bool autoConfigure_ = true;
    bool configured_ = false;
    bool enableCollision_ = false;
    detail::JointProxy* proxy_ = nullptr;
};

} // namespace engine
