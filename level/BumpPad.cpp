/*
 * Turns a trigger entry into a ForcedJump on the component that matches the other object's tag.
 * The component is looked up on the collider's own object, so a tagged collider without it there
 * is ignored.
 */
#include "level/BumpPad.h"

#include "ai/AIController.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "player/Character.h"

namespace Karvex {

void BumpPad::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        if (Character* character = other.gameObject().GetComponent<Character>()) {
            // The default _bumpForce of 3 gives a force of 300.
            character->ForcedJump(_bumpForce * 100.f);
            character->Vibrate(false);
        }
    } else if (other.CompareTag("AI")) {
        if (AIController* racer = other.gameObject().GetComponent<AIController>())
            racer->ForcedJump(_bumpForce * 100.f,
                              _forceAIDirection ? transform().forward() : engine::Vector3::Zero());
    }
}

void BumpPad::Register(engine::TypeRegistry& r) {
    r.Component<BumpPad>("BumpPad")
        .Field("_bumpForce", &BumpPad::_bumpForce)
        .Field("_forceAIDirection", &BumpPad::_forceAIDirection);
}

} // namespace Karvex
