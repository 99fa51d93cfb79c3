#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"
#include "player/DodgeContext.h"

#include <memory>

namespace engine {
class Prefab;
}

namespace Karvex {

class Character;
class ComboCollider;
struct SoundConfigSO;

// Turns the combo sensor's close passes into a dodge animation, a woosh, a puff and a floating
// "near miss" or "perfect" text; a perfect dodge adds a speed boost, the camera's kick and a
// haptic tick.
//
// Rules:
// - Only while Playing with the character alive.
// - A perfect dodge's boost never lowers the boost the pass itself just granted.
class DodgeFeedback : public KXBehaviour {
public:
    static constexpr float PERFECT_BOOST = 1.15f;

    // The sensor (the first among the children when unset) and the player (on this object).
    engine::Ref<ComboCollider> _comboCollider;
    engine::Ref<Character> _character;
    // Carries DodgeFloatingText.
    std::shared_ptr<engine::Prefab> floatingTextTemplate;
    float _nearMissPitch = 1.05f;
    float _perfectPitch = 1.25f;
    float _nearMissTextScale = 0.4f;
    float _perfectTextScale = 0.475f;
    float _effectScale = 0.65f;
    // For the `woosh` entry.
    std::shared_ptr<SoundConfigSO> soundconfig;

    // ComboCollider::OnDodged's handler.
    void HandleDodged(const DodgeContext& context);
    // The puff at `position` (rich-sound samples only).
    void PlayEffect(const engine::Vector3& position, bool perfect);
    // The floating text above `position`.
    void ShowFloatingText(const engine::Vector3& position, bool perfect);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<ComboCollider> _subscribed;
    engine::HandlerId _handler{};
};

} // namespace Karvex
