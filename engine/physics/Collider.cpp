#include "engine/physics/Collider.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace engine {

Collider::~Collider() {
    if (proxy_ != nullptr)
        proxy_->scene->Unregister(*this);
}

void Collider::OnEnable() {
    if (proxy_ != nullptr || gameObject().isTemplate())
        return;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->scene().Register(*this);
}

void Collider::OnDisable() {
    if (proxy_ != nullptr)
        proxy_->scene->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    if (proxy_ != nullptr)
        proxy_->scene->TriggerChanged(*this);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    MarkShapeDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The world resolved the body when it last synced; it still holds while that body's object is
    // this one or an ancestor (any body added since marks the attachment for resolving again).
    if (proxy_ != nullptr && !proxy_->attachDirty && proxy_->body != nullptr) {
        Rigidbody* rb = proxy_->body->rb;
        if (&rb->gameObject() == &gameObject())
            return rb;
        for (const Transform* t = &transform(); t != nullptr; t = t->parent())
            if (&t->gameObject() == &rb->gameObject())
                return rb;
    }
    for (Transform* t = &transform(); t != nullptr; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
            return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled())
        return Bounds();
    return geometry().WorldBounds();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return geometry().ClosestPoint(position);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

void Collider::MarkShapeDirty() {
    if (proxy_ != nullptr)
        proxy_->scene->ColliderChanged(*this);
}

void Collider::Register(TypeRegistry& r) {
    // The enabled flag is the component's own "enabled" member in documents.
    r.Component<Collider>("Collider")
        .Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        // An inline record, or the path of a PhysicMaterial data asset.
        .Property("material", &Collider::material, &Collider::SetMaterial)
        .Codec(
            [](PhysicMaterial& material, const nlohmann::json& value, JsonReader& reader) {
                if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
                    material = PhysicMaterial{};
                    return;
                }
                if (value.is_string()) {
                    const std::string& path = value.get_ref<const std::string&>();
                    // A material that does not load fails the document (once, naming the field).
                    if (auto shared = LoadReferencedAsset<PhysicMaterial>(path, reader, "PhysicMaterial"))
                        material = *shared;
                    return;
                }
                ReadValue(material, value, reader);
            },
            nullptr);
}

} // namespace engine
