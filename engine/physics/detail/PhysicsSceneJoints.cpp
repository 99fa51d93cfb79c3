/*
 * Keeps a proxy for each registered joint and turns it into a Bullet constraint between two
 * bodies, or between one body and the fixed world. Register and JointChanged only record that work
 * is due by setting structureDirty_, while Unregister takes the constraint out at once.
 * RebuildJoint starts by removing the old constraint, so it can be repeated at will. The scene
 * owns the proxies through joints_; a joint holds just a plain pointer, which is cleared before
 * its proxy is destroyed.
 */
#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::detail {

void PhysicsScene::Register(Joint& j) {
    if (j.proxy_ != nullptr)
        return;
    auto p = std::make_unique<JointProxy>();
    p->scene = this;
    p->joint = &j;
    // The plain pointer stays valid when joints_ grows, since only the unique_ptr moves and not
    // the proxy.
    j.proxy_ = p.get();
    joints_.push_back(std::move(p));
    structureDirty_ = true;
}

void PhysicsScene::Unregister(Joint& j) {
    JointProxy* p = j.proxy_;
    if (p == nullptr)
        return;
    RemoveConstraint(*p);
    j.proxy_ = nullptr;
    auto it = std::find_if(joints_.begin(), joints_.end(), [p](const auto& q) { return q.get() == p; });
    if (it != joints_.end())
        joints_.erase(it);
}

void PhysicsScene::JointChanged(Joint& j) {
    if (j.proxy_ == nullptr)
        return;
    j.proxy_->dirty = true;
    structureDirty_ = true;
}

void PhysicsScene::RemoveConstraint(JointProxy& j) {
    if (j.constraint) {
        // The world keeps a raw pointer to the constraint, so it has to let go before the reset.
        // Both bodies are woken because a sleeping one would otherwise stay hanging where the
        // joint had held it.
        world_->removeConstraint(j.constraint.get());
        if (j.a != nullptr && j.a->body)
            j.a->body->activate(true);
        if (j.b != nullptr && j.b->body)
            j.b->body->activate(true);
    }
    j.constraint.reset();
    j.a = j.b = nullptr;
}

void PhysicsScene::RebuildJoint(JointProxy& jp) {
    RemoveConstraint(jp);
    jp.dirty = false;
    Joint& joint = *jp.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (own == nullptr || own->proxy_ == nullptr || !own->proxy_->body) {
        if (!jp.warned && own == nullptr)
            Log::Warning(joint.type().name + " on '" + joint.gameObject().name() +
                             "' needs a Rigidbody on the same object; it does nothing",
                         &joint);
        jp.warned = true;
        return;
    }
    Rigidbody* other = joint.connectedBody();
    // Without a usable second body, or when the joint names its own body, ob stays null and the
    // joint is fixed to the world.
    BodyProxy* ob = other != nullptr && other != own && other->proxy_ != nullptr && other->proxy_->body
                        ? other->proxy_
                        : nullptr;
    const Transform& at = own->transform();

    // Joint frame in the world: X along the main axis, Y along the second axis.
    Vector3 x = at.TransformDirection(joint.axis()).Normalized();
    if (x == Vector3::Zero())
        x = at.right();
    Vector3 hint = Vector3::Up();
    if (auto* cj = dynamic_cast<CharacterJoint*>(&joint))
        hint = at.TransformDirection(cj->swingAxis());
    // Y must be at right angles to X, so the part of the hint along X is removed. A hint parallel
    // to X leaves nothing: for X = (0,1,0) and hint up, the fallback below sees |x.y| = 1,
    // projects right instead and gets Y = (1,0,0).
    Vector3 y = Vector3::ProjectOnPlane(hint, x).Normalized();
    if (y == Vector3::Zero())
        y = Vector3::ProjectOnPlane(std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Right(), x).Normalized();
    Vector3 z = Vector3::Cross(x, y);
    auto* hinge = dynamic_cast<HingeJoint*>(&joint);
    if (hinge != nullptr) {
        // Bullet hinges turn about the frame's Z axis: rotate (x, y, z) to (y, z, x).
        Vector3 t = x;
        x = y;
        y = z;
        z = t;
    }
    // btMatrix3x3 takes its values row by row, so this puts the axes in the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform world(basis, ToBt(at.TransformPoint(joint.anchor())));

    btTransform otherPose = btTransform::getIdentity();
    if (ob != nullptr)
        otherPose = ToBt(other->transform().position(), other->transform().rotation());
    // The relative pose is captured on the first build only. Later rebuilds reuse it, so a changed
    // setting does not make the current, possibly displaced, pose the new rest pose.
    if (!joint.configured_) {
        btTransform local = otherPose.inverse() * world;
        if (joint.autoConfigure_)
            joint.connectedAnchor_ = FromBt(local.getOrigin());
        joint.connectedRotation_ = FromBt(local.getRotation());
        joint.configured_ = true;
    }
    btTransform connectedWorld = otherPose * ToBt(joint.connectedAnchor_, joint.connectedRotation_);
    // The constraint keeps references to both bodies, so it has to be removed before either is
    // destroyed.
    btRigidBody& bodyA = *own->proxy_->body;
    btRigidBody& bodyB = ob != nullptr ? *ob->body : btTypedConstraint::getFixedBody();
    btTransform frameA = bodyA.getWorldTransform().inverse() * world;
    btTransform frameB = bodyB.getWorldTransform().inverse() * connectedWorld;
    std::unique_ptr<btTypedConstraint> constraint;
    if (hinge != nullptr) {
        auto h = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB, false);
        if (hinge->useLimits())
            h->setLimit(hinge->limits().min * Mathf::Deg2Rad, hinge->limits().max * Mathf::Deg2Rad);
        constraint = std::move(h);
    } else {
        auto d = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB, RO_XYZ);
        // Equal lower and upper limits lock an axis. The angular limits also start at zero, so a
        // joint that is neither a hinge nor a character joint holds all six axes.
        d->setLinearLowerLimit(btVector3(0, 0, 0));
        d->setLinearUpperLimit(btVector3(0, 0, 0));
        btVector3 low(0, 0, 0), high(0, 0, 0);
        if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
            // Swing is symmetric about zero and capped: a limit of 120 becomes 89 and one of -30
            // becomes 30. Twist is passed on uncapped.
            const float cap = 89.f;
            float s1 = std::min(std::fabs(cj->swing1Limit().limit), cap) * Mathf::Deg2Rad;
            float s2 = std::min(std::fabs(cj->swing2Limit().limit), cap) * Mathf::Deg2Rad;
            low = btVector3(cj->lowTwistLimit().limit * Mathf::Deg2Rad, -s1, -s2);
            high = btVector3(cj->highTwistLimit().limit * Mathf::Deg2Rad, s1, s2);
        }
        d->setAngularLowerLimit(low);
        d->setAngularUpperLimit(high);
        constraint = std::move(d);
    }
    // The second argument turns off collisions between the linked bodies, hence the negation.
    world_->addConstraint(constraint.get(), !joint.enableCollision());
    jp.a = own->proxy_;
    jp.b = ob;
    jp.constraint = std::move(constraint);
    bodyA.activate(true);
}

} // namespace engine::detail
