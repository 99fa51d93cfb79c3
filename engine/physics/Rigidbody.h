#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class TypeRegistry;

namespace detail {
class PhysicsScene;
struct BodyProxy;
} // namespace detail

// A simulated body. Colliders on its object and on children without a Rigidbody of their own
// form its shape. Simulated while its object is active.
//
// - Forces and impulses are gathered and applied at the next fixed step (Force over one step
//   changes the velocity by F x step / mass). They are ignored on kinematic bodies and while the
//   body is not simulated.
// - Kinematic bodies are moved only by code: MovePosition/MoveRotation move them during the next
//   step so that they push dynamic bodies; writing the transform teleports them. Their velocity()
//   reads the last value written while kinematic (zero when none; becoming kinematic clears it).
// - MovePosition on a dynamic body moves it by the requested offset during the next step, on top
//   of its own velocity, resolving collisions on the way; its velocity is kept.
// - position/rotation writes teleport the body and its transform at once.
// - Constraints freeze world axes.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Mass in kg (default 1); values <= 0 are clamped to 1e-7 with a warning.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: the velocity shrinks by drag x step each step (default 0).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    // Angular drag, as drag for the angular velocity (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Whether world gravity acts on the body (default true).
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Whether the body is moved only by code (default false).
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Frozen axes (default None).
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Upper bound of the angular speed in rad/s (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);

    // Linear velocity in world space (m/s).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Angular velocity in world space (rad/s).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    // Position of the body (its transform's position).
    Vector3 position() const;
    // Teleports the body and its transform.
    void SetPosition(const Vector3& position);
    // Rotation of the body.
    Quaternion rotation() const;
    // Teleports the body's rotation and its transform's.
    void SetRotation(const Quaternion& rotation);
    // Moves to `position` during the next fixed step (see the class comment).
    void MovePosition(const Vector3& position);
    // Turns to `rotation` during the next fixed step.
    void MoveRotation(const Quaternion& rotation);
    // Centre of mass in the body's local space (volume-weighted centre of its solid colliders).
    Vector3 centerOfMass() const;
    // Centre of mass in world space.
    Vector3 worldCenterOfMass() const;

    // Adds a force in world space.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Adds a force in the body's local space.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Adds a torque in world space.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Adds a torque in the body's local space.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Adds a force at a world point (adds the matching torque about the centre of mass).
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `explosionPosition`: force x (1 - distance / radius) along the
    // direction from the explosion (moved down by `upwardsModifier`) to the centre of mass;
    // nothing beyond the radius; a radius of 0 gives the full force at any distance.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    // Puts the body to sleep (velocities zeroed) until something wakes it.
    void Sleep();
    // Wakes the body.
    void WakeUp();
    // True while the body sleeps.
    bool IsSleeping() const;

    // Joins the current engine's physics world.
    void OnEnable() override;
    // Leaves the physics world.
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    friend class detail::PhysicsScene;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.f;
    // Used while the body is not simulated, and as the kinematic velocity.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    detail::BodyProxy* proxy_ = nullptr;
};

} // namespace engine
