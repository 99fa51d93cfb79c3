/*
 * Stores a body's settings and hands them to the simulation through proxy_, which is non-null
 * while the body is registered with a scene. Setters write their field first and then report the
 * change to the scene. Calls that need the Bullet body run SyncBody and then check for a null
 * body. Forces, velocity changes and moves are only added to the proxy, where they wait for the
 * next step. Velocities are read from Bullet for a simulated dynamic body and from the fields
 * otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <cmath>
#include <sstream>
#include <string>

namespace engine {

namespace {
// Multiplies axis by axis, so a factor of 0 drops that axis: (3, 4, 5) masked by (1, 0, 1) gives
// (3, 0, 5).
Vector3 MaskBy(Vector3 v, const btVector3& f) {
    return {v.x * f.x(), v.y * f.y(), v.z * f.z()};
}
} // namespace

Rigidbody::~Rigidbody() {
    if (proxy_ != nullptr)
        proxy_->scene->Unregister(*this);
}

void Rigidbody::OnEnable() {
    // A body that already has a proxy must not register twice, and template objects stay out of
    // the world.
    if (proxy_ != nullptr || gameObject().isTemplate())
        return;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->scene().Register(*this);
}

void Rigidbody::OnDisable() {
    if (proxy_ != nullptr)
        proxy_->scene->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
    // The negated test also catches NaN, which fails every comparison; mass_ has to stay positive
    // because AddForce divides by it.
    if (!(mass > 0.f)) {
        Log::Warning("Rigidbody.mass must be greater than zero; got " + std::to_string(mass) + " on '" +
                         gameObject().name() + "', using 1e-7",
                     this);
        mass = 1e-7f;
    }
    mass_ = mass;
    if (proxy_ != nullptr)
        proxy_->scene->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    // With the constant as first argument, std::max turns NaN into 0 as well as negative values.
    drag_ = std::max(0.f, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.f, drag);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    // Bullet does not move a sleeping body, so it has to wake to start falling; switching gravity
    // off needs no wake.
    if (proxy_ != nullptr && proxy_->body && use)
        proxy_->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Returning early on an unchanged value keeps a velocity written while kinematic, which the
    // reset below would clear.
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (kinematic) {
        velocity_ = Vector3::Zero();
        angularVelocity_ = Vector3::Zero();
    }
    if (proxy_ != nullptr)
        proxy_->scene->BodyChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (proxy_ != nullptr)
        proxy_->scene->BodyChanged(*this);
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = std::max(0.f, limit);
}

Vector3 Rigidbody::velocity() const {
    // The Bullet body holds the live value only for a dynamic body; a kinematic one reports the
    // stored field.
    if (!isKinematic_ && proxy_ != nullptr && proxy_->body)
        return detail::FromBt(proxy_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!isKinematic_ && proxy_ != nullptr) {
        // The body pointer is taken after SyncBody and may still be null; the value then falls
        // through to the field.
        proxy_->scene->SyncBody(*proxy_);
        if (btRigidBody* body = proxy_->body.get()) {
            // Bullet stores the velocity as given, so the linear factor is applied here to keep
            // motion off axes whose factor is 0.
            body->setLinearVelocity(detail::ToBt(MaskBy(velocity, body->getLinearFactor())));
            body->activate(true);
            return;
        }
    }
    velocity_ = velocity;
}

Vector3 Rigidbody::angularVelocity() const {
    if (!isKinematic_ && proxy_ != nullptr && proxy_->body)
        return detail::FromBt(proxy_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (!isKinematic_ && proxy_ != nullptr) {
        proxy_->scene->SyncBody(*proxy_);
        if (btRigidBody* body = proxy_->body.get()) {
            body->setAngularVelocity(detail::ToBt(MaskBy(velocity, body->getAngularFactor())));
            body->activate(true);
            return;
        }
    }
    angularVelocity_ = velocity;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::SetPosition(const Vector3& position) {
    transform().SetPosition(position);
    // Reports the new pose to the scene right away rather than leaving it to be noticed at the
    // next step.
    if (proxy_ != nullptr)
        proxy_->scene->TeleportIfMoved(*proxy_);
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation.Normalized());
    if (proxy_ != nullptr)
        proxy_->scene->TeleportIfMoved(*proxy_);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Without a proxy there is no step to carry out the move, so the transform is written
    // directly. Otherwise the target is only stored, and a later call before the step replaces it.
    if (proxy_ == nullptr) {
        transform().SetPosition(position);
        return;
    }
    proxy_->hasMovePosition = true;
    proxy_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (proxy_ == nullptr) {
        transform().SetRotation(rotation.Normalized());
        return;
    }
    proxy_->hasMoveRotation = true;
    proxy_->moveRotation = rotation;
}

Vector3 Rigidbody::centerOfMass() const {
    if (proxy_ != nullptr) {
        // Syncs before reading comLocal, so even this const getter can make the scene update the
        // body. An unregistered body reports its origin.
        proxy_->scene->SyncBody(*proxy_);
        return proxy_->comLocal;
    }
    return Vector3::Zero();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    // Applies rotation and translation but no scale to the local centre.
    return t.position() + t.rotation() * centerOfMass();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic_)
        return;
    // Forces are summed as a force and impulses as a velocity change. With mass 2 and an input of
    // 10, Force adds 10 and Acceleration 20 to the force, while Impulse adds 5 and VelocityChange
    // 10 to deltaV.
    switch (mode) {
    case ForceMode::Force:
        proxy_->force += force;
        break;
    case ForceMode::Acceleration:
        proxy_->force += force * mass_;
        break;
    case ForceMode::Impulse:
        proxy_->deltaV += force / mass_;
        break;
    case ForceMode::VelocityChange:
        proxy_->deltaV += force;
        break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic_)
        return;
    // Unlike AddForce, this needs the Bullet body, because the impulse case reads its inertia.
    proxy_->scene->SyncBody(*proxy_);
    btRigidBody* body = proxy_->body.get();
    if (body == nullptr)
        return;
    switch (mode) {
    case ForceMode::Force:
        proxy_->torque += torque;
        break;
    case ForceMode::Acceleration:
        // Turned into a velocity change at once using the scene's lastDt(): 10 rad/s² with 0.02 s
        // adds 0.2 rad/s.
        proxy_->deltaW += torque * proxy_->scene->lastDt();
        break;
    case ForceMode::Impulse:
        // The world-space inverse inertia tensor plays the part that 1 / mass has for a linear
        // impulse.
        proxy_->deltaW += detail::FromBt(body->getInvInertiaTensorWorld() * detail::ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        proxy_->deltaW += torque;
        break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic_)
        return;
    AddForce(force, mode);
    // The torque is lever arm cross force: an arm of (1, 0, 0) and a force of (0, 1, 0) give (0,
    // 0, 1). A force whose line passes through the centre of mass adds no turn.
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic_)
        return;
    Vector3 centre = worldCenterOfMass();
    // Lowering the origin tilts only the direction of the push; the distance below is still
    // measured from the real explosion position.
    Vector3 origin = explosionPosition - Vector3::Up() * upwardsModifier;
    Vector3 offset = centre - origin;
    float distance = Vector3::Distance(centre, explosionPosition);
    if (explosionRadius > 0.f && distance > explosionRadius)
        return;
    // Falls off linearly: at distance 4 with radius 10 the scale is 0.6, and at the radius itself
    // it is 0.
    float scale = explosionRadius > 0.f ? 1.f - distance / explosionRadius : 1.f;
    Vector3 dir = offset.Normalized();
    // A zero direction, as when the origin coincides with the centre of mass, would lose the push,
    // so it goes straight up.
    if (dir == Vector3::Zero())
        dir = Vector3::Up();
    AddForce(dir * (explosionForce * scale), mode);
}

void Rigidbody::Sleep() {
    if (proxy_ == nullptr || isKinematic_)
        return;
    proxy_->scene->SyncBody(*proxy_);
    if (btRigidBody* body = proxy_->body.get()) {
        // Zeroed so the body does not resume its old motion on waking. Forces already gathered in
        // the proxy are not cleared here.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (proxy_ == nullptr)
        return;
    proxy_->scene->SyncBody(*proxy_);
    if (btRigidBody* body = proxy_->body.get(); body != nullptr && !isKinematic_)
        body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Does not sync first, so a registered body whose Bullet body does not exist yet counts as
    // awake.
    if (proxy_ == nullptr || isKinematic_ || !proxy_->body)
        return false;
    return proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Register(TypeRegistry& r) {
    r.Component<Rigidbody>("Rigidbody")
        // Refused with the field named, instead of the setter's clamp with a log line that names
        // neither file nor object.
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Check([](float m) {
            std::ostringstream text;
            text << "mass must be above 0, got " << m;
            return m > 0.f ? std::string() : text.str();
        })
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
}

} // namespace engine
