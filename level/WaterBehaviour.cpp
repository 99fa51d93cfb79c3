/*
 * Sways a material's texture offset over time and reacts to ragdoll parts in the trigger. Entry
 * decides on a splash from the speed the part arrives with; each stay step then replaces that
 * speed with a steady rise.
 */
#include "level/WaterBehaviour.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/LevelMaterials.h"

#include <cmath>

namespace Karvex {

void WaterBehaviour::Start() {
    _render = OwnMaterial(GetComponent<engine::Renderer>(), materialIndex);
}

void WaterBehaviour::Update() {
    const float t = engine::Time::TimeSinceStart();
    // The offset circles around zero once in about 6.28 s, starting at (scrollSpeed.x, 0).
    if (_render)
        _render->SetTextureOffset("_MainTex", {std::cos(t) * scrollSpeed.x, std::sin(t) * scrollSpeed.y});
}

void WaterBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!waterEffect || !waterEffect->root() || !other.CompareTag("Ragdoll"))
        return;
    engine::Rigidbody* body = other.attachedRigidbody();
    // A part rising at the 2 units/s set in OnTriggerStay doesn't exceed the limit, so bobbing out
    // and back makes no new splash.
    if (!body || !(body->velocity().Magnitude() > SPLASH_SPEED))
        return;
    // The splash is a child of the part, so its world rotation is reset to stand upright however
    // the part is turned.
    if (engine::GameObject* splash = engine::Instantiate(*waterEffect->root(), &other.transform()))
        splash->transform().SetRotation(engine::Quaternion::Identity());
}

void WaterBehaviour::OnTriggerStay(engine::Collider& other) {
    if (!waterEffect || !other.CompareTag("Ragdoll"))
        return;
    if (engine::Rigidbody* body = other.attachedRigidbody()) {
        // Overwrites the whole velocity, so sideways drift stops as well as the fall.
        body->SetVelocity({0.f, 2.f, 0.f});
        body->SetAngularDrag(0.5f);
    }
}

void WaterBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<WaterBehaviour>("WaterBehaviour")
        .Field("waterEffect", &WaterBehaviour::waterEffect)
        .Field("materialIndex", &WaterBehaviour::materialIndex)
        .Field("scrollSpeed", &WaterBehaviour::scrollSpeed);
}

} // namespace Karvex
