#include "player/RagdollBehaviour.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/KxGameObjectExtensions.h"
#include "game/KxRendererExtensions.h"

#include <algorithm>

namespace Karvex {

using engine::Vector3;

namespace {

// Pairs the body bone's children in order with the ragdoll bone's next child not tagged
// "Finish", until either list ends.
void CopyPose(const engine::Transform& body, engine::Transform& ragdoll) {
    ragdoll.SetPositionAndRotation(body.position(), body.rotation());
    const auto& bodyChildren = body.children();
    const auto& ragdollChildren = ragdoll.children();
    size_t r = 0;
    for (engine::Transform* child : bodyChildren) {
        while (r < ragdollChildren.size() && ragdollChildren[r]->gameObject().CompareTag("Finish"))
            ++r;
        if (r >= ragdollChildren.size())
            return;
        CopyPose(*child, *ragdollChildren[r]);
        ++r;
    }
}

} // namespace

engine::Transform* RagdollBehaviour::hips() const {
    if (!ragdoll)
        return nullptr;
    if (ragdoll->name() == hipsName)
        return &ragdoll->transform();
    engine::GameObject* go = KxGameObjectExtensions::GetChildGameObjectByNameRec(*ragdoll, hipsName);
    return go ? &go->transform() : nullptr;
}

engine::Transform* RagdollBehaviour::BodyHips() const {
    if (toDeactivate) {
        engine::GameObject* go = KxGameObjectExtensions::GetChildGameObjectByNameRec(*toDeactivate, hipsName);
        return go ? &go->transform() : nullptr;
    }
    for (engine::GameObject* go :
         KxGameObjectExtensions::GetChildGameObjectsByNameRec(gameObject(), hipsName))
        if (!ragdoll || !go->transform().IsChildOf(ragdoll->transform()))
            return &go->transform();
    return nullptr;
}

Vector3 RagdollBehaviour::ThrowImpulse(const Vector3& self, const Vector3& forward,
                                       const engine::Transform* target, float forceMultiplier,
                                       float upwardForceMultiplier) {
    Vector3 d =
        target ? Vector3{self.x - target->position().x, 0.f, self.z - target->position().z} : Vector3::Zero();
    if (!target || d.SqrMagnitude() < 0.001f)
        d = Vector3{-forward.x, 0.f, -forward.z};
    const Vector3 away = d.SqrMagnitude() > 0.f ? d.Normalized() : Vector3::Zero();
    return (Vector3::Up() * (FORCE_UP * std::max(upwardForceMultiplier, 0.f)) + away * FORCE) *
           std::max(forceMultiplier, 0.f);
}

void RagdollBehaviour::EnableRagdoll(bool enable, engine::Transform* target, bool applyForce,
                                     float forceMultiplier, float upwardForceMultiplier) {
    if (!ragdoll) {
        engine::Log::Error("RagdollBehaviour on '" + gameObject().name() + "' has no ragdoll", this);
        return;
    }
    engine::Transform* rHips = hips();
    ragdoll->SetActive(true);
    ragdoll->transform().SetPosition(transform().position());
    if (engine::Transform* bHips = BodyHips(); bHips && rHips)
        CopyPose(*bHips, *rHips);
    engine::Physics::SyncTransforms();

    for (engine::Rigidbody* rb : ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
        rb->SetVelocity(Vector3::Zero());
        rb->SetIsKinematic(!enable);
        rb->SetUseGravity(enable);
    }
    for (engine::Collider* c : ragdoll->GetComponentsInChildren<engine::Collider>(true))
        c->SetEnabled(enable);

    if (applyForce && rHips)
        if (auto* rb = rHips->GetComponent<engine::Rigidbody>())
            rb->AddForce(ThrowImpulse(transform().position(), transform().forward(), target, forceMultiplier,
                                      upwardForceMultiplier),
                         engine::ForceMode::Impulse);

    if (toDeactivate)
        toDeactivate->SetActive(false);

    if (changeColor)
        for (engine::Renderer* r : ragdoll->GetComponentsInChildren<engine::Renderer>(true))
            if (auto m = r->material()) {
                engine::Color c = m->color();
                c.r += 0.3f;
                c.g += 0.3f;
                c.b += 0.3f;
                c.a += 1.f;
                KxRendererExtensions::SetColor(*r, c);
            }
}

void RagdollBehaviour::FreezeRagdoll() {
    if (!ragdoll)
        return;
    for (engine::Rigidbody* rb : ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
        rb->SetVelocity(Vector3::Zero());
        rb->SetAngularVelocity(Vector3::Zero());
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
}

void RagdollBehaviour::Reset() {
    if (ragdoll)
        ragdoll->SetActive(false);
}

void RagdollBehaviour::Register(engine::TypeRegistry& r) {
    using R = RagdollBehaviour;
    r.Component<R>("RagdollBehaviour")
        .Field("changeColor", &R::changeColor)
        .Field("hipsName", &R::hipsName)
        .Field("ragdoll", &R::ragdoll)
        .Field("toDeactivate", &R::toDeactivate)
        .Field("ragdoll_RG", &R::ragdoll_RG)
        .Field("toDeactivate_RG", &R::toDeactivate_RG);
}

} // namespace Karvex
