/*
 * Keeps a joint's settings and its membership of the physics scene in step. OnEnable registers it,
 * and OnDisable or the destructor unregisters it, with a non-null proxy_ marking membership.
 * Setters store the value, clear configured_ where the connected side must be worked out again,
 * and then call MarkJointDirty.
 */
#include "engine/physics/Joint.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace engine {

// Pure virtual in the header, yet a body is required because derived destructors call it.
Joint::~Joint() {
    if (proxy_ != nullptr)
        proxy_->scene->Unregister(*this);
}

void Joint::OnEnable() {
    // Skips a joint that is already registered, and templates, which stay out of the simulation.
    if (proxy_ != nullptr || gameObject().isTemplate())
        return;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->scene().Register(*this);
}

void Joint::OnDisable() {
    if (proxy_ != nullptr)
        proxy_->scene->Unregister(*this);
}

void Joint::MarkJointDirty() {
    // Without a proxy there is nothing to notify; the new values simply stay in the members.
    if (proxy_ != nullptr)
        proxy_->scene->JointChanged(*this);
}

Rigidbody* Joint::connectedBody() const {
    return connectedBody_.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    // An anchor set by hand is kept when the body changes; only an automatic one is marked for
    // reconfiguring.
    if (autoConfigure_)
        configured_ = false;
    MarkJointDirty();
}

void Joint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    if (autoConfigure_)
        configured_ = false;
    MarkJointDirty();
}

void Joint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    if (autoConfigure_)
        configured_ = false;
    MarkJointDirty();
}

void Joint::SetConnectedAnchor(const Vector3& anchor) {
    connectedAnchor_ = anchor;
    // Must be cleared, or the automatic setup could replace the anchor just given.
    autoConfigure_ = false;
    configured_ = false;
    MarkJointDirty();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigure_ = automatic;
    configured_ = false;
    MarkJointDirty();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    MarkJointDirty();
}

void Joint::Register(TypeRegistry& r) {
    r.Component<Joint>("Joint")
        .Field("connectedBody", &Joint::connectedBody_)
        .Property("anchor", &Joint::anchor, &Joint::SetAnchor)
        .Property("axis", &Joint::axis, &Joint::SetAxis)
        .Property("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor,
                  &Joint::SetAutoConfigureConnectedAnchor)
        // Content sets the anchor and the flag independently; the setter alone would clear the flag.
        .Property("connectedAnchor", &Joint::connectedAnchor,
                  [](Joint& j, const Vector3& anchor) {
                      // Read before SetConnectedAnchor, which clears the flag, and put back
                      // afterwards. The result is therefore the same whichever of the two
                      // properties is applied first.
                      const bool automatic = j.autoConfigureConnectedAnchor();
                      j.SetConnectedAnchor(anchor);
                      j.SetAutoConfigureConnectedAnchor(automatic);
                  })
        .Property("enableCollision", &Joint::enableCollision, &Joint::SetEnableCollision);
}

} // namespace engine
