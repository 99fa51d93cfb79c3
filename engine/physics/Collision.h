#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
namespace detail {
struct CollisionFill;
}

// What a collision callback receives: the other side of the contact and its points.
// Everything is read through handles, so a collision stays safe to read after the other object
// was destroyed by an earlier callback (the accessors then return nullptr).
class Collision {
public:
    Collision() = default;
    Collision(Ref<Collider> other, Ref<Rigidbody> otherBody, std::vector<ContactPoint> contacts,
              Vector3 relativeVelocity, Vector3 impulse);

    // The other collider.
    Collider* collider() const { return collider_.Get(); }
    // The other collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody() const { return rigidbody_.Get(); }
    // The other rigid body's object, else the other collider's object.
    GameObject* gameObject() const;
    // The other rigid body's transform, else the other collider's transform.
    Transform* transform() const;
    // The contact points (normals point towards the receiver).
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    // Number of contact points.
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // The contact point at `index` (0 <= index < contactCount()).
    const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<size_t>(index)); }
    // Velocity of the other side relative to the receiver (other minus this), before the step.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    // Total impulse the solver applied to the receiver for this contact in the step.
    Vector3 impulse() const { return impulse_; }

private:
    friend struct detail::CollisionFill; // physics refills one collision per dispatch in place
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    std::vector<ContactPoint> contacts_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
};

} // namespace engine
