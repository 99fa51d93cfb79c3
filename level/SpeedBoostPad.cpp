/*
 * Turns trigger contacts with the pad into a speed buff. Entry is for the player only: a short
 * vibration and the start of the boost. The buff itself is set in the stay handler, which runs for
 * player and AI alike and sets it again on each contact step, so its countdown begins when the
 * contact ends.
 */
#include "level/SpeedBoostPad.h"

#include "ai/AIController.h"
#include "ai/IAPlayer.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "player/Character.h"
#include "sdk/core/KXManager.h"
#include "sdk/haptics/VibrationManager.h"

namespace Karvex {

void SpeedBoostPad::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player"))
        return;
    // A missing manager costs only the vibration; the boost below still starts.
    if (Corevane::KXManager* kx = kxManager(); kx && kx->vibrationManager)
        kx->vibrationManager->LightImpact(0.03f, "SpeedBoost");
    if (Character* character = other.gameObject().GetComponent<Character>())
        character->SpeedBoostStart();
}

void SpeedBoostPad::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (other.CompareTag("Player")) {
        if (Character* character = go.GetComponent<Character>())
            character->SetSpeedBuff(_speedBuffValue, _speedBuffDuration, _slowDuration);
    } else if (other.CompareTag("AI")) {
        // Two kinds of runner share the "AI" tag. IAPlayer is tried first, so an object carrying
        // both components is buffed once.
        if (IAPlayer* bot = go.GetComponent<IAPlayer>())
            bot->SetSpeedBuff(_speedBuffValue, _speedBuffDuration, _slowDuration);
        else if (AIController* racer = go.GetComponent<AIController>())
            racer->SetSpeedBuff(_speedBuffValue, _speedBuffDuration, _slowDuration);
    }
}

void SpeedBoostPad::Register(engine::TypeRegistry& r) {
    r.Component<SpeedBoostPad>("SpeedBoostPad")
        .Field("_speedBuffValue", &SpeedBoostPad::_speedBuffValue)
        .Field("_speedBuffDuration", &SpeedBoostPad::_speedBuffDuration)
        .Field("_slowDuration", &SpeedBoostPad::_slowDuration);
}

} // namespace Karvex
