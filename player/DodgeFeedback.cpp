/*
 * Answers each close pass reported by the combo sensor with animation, sound and effects on the
 * player. The handler is attached while the component is enabled, and HandleDodged passes the
 * threat's closest point on to the puff and the text. A near miss and a perfect dodge share this
 * path and differ in pitch, size, colour and wording; the perfect one also gets the boost, camera
 * kick and haptic tick.
 */
#include "player/DodgeFeedback.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/RichSoundSample.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/ComboCollider.h"
#include "player/DodgeFloatingText.h"
#include "player/FeedbackServices.h"
#include "player/SoundConfigSO.h"

#include <algorithm>
#include <cstdio>

namespace Karvex {

namespace {
constexpr const char* kKey = "DodgeFeedback";
}

void DodgeFeedback::Awake() {
    KXBehaviour::Awake();
    // References set in the editor win, and the search only fills gaps. It has to happen before
    // OnEnable, which subscribes to nothing when there is no sensor.
    if (!_comboCollider)
        _comboCollider = GetComponentInChildren<ComboCollider>(true);
    if (!_character)
        _character = GetComponent<Character>();
}

void DodgeFeedback::OnEnable() {
    if (_comboCollider) {
        // Remembers the sensor actually subscribed to, so OnDisable detaches from that one even if
        // _comboCollider has been changed since.
        _subscribed = _comboCollider;
        _handler = _comboCollider->OnDodged.Add(this, &DodgeFeedback::HandleDodged);
    }
}

void DodgeFeedback::OnDisable() {
    // The reference is empty if the sensor was destroyed first, and then there is nothing to
    // detach from.
    if (_subscribed)
        _subscribed->OnDodged.Remove(_handler);
    _subscribed = nullptr;
}

void DodgeFeedback::HandleDodged(const DodgeContext& context) {
    // A pass can still be reported once the run has ended or the player has died, and it must then
    // have no effect at all, not even the animation.
    if (!GAME || GAME->state() != Game::States::Playing || !_character || !_character->isAlive())
        return;
    _character->Dodge(context.DodgedLeft);
    const bool perfect = context.Quality == DodgeQuality::Perfect;
    char line[160];
    // snprintf cuts the text to the buffer, so very large coordinates shorten the line and cannot
    // overrun it.
    std::snprintf(
        line, sizeof line, "[DodgeFeedback] %s at frame %d, normalised distance %.3f, at (%.2f, %.2f, %.2f)",
        perfect ? "perfect dodge" : "near miss", engine::Time::FrameCount(),
        static_cast<double>(context.NormalizedDistance), static_cast<double>(context.FeedbackPoint.x),
        static_cast<double>(context.FeedbackPoint.y), static_cast<double>(context.FeedbackPoint.z));
    engine::Log::Info(line);
    if (RichSoundSample())
        feedback::PlayEntry(soundconfig.get(), "woosh", perfect ? _perfectPitch : _nearMissPitch, kKey,
                            0.04f);
    // A boost of 1 rises to 1.15 here, while one of 1.3 stays at 1.3.
    if (perfect) {
        // The pass just granted its own boost: keep the larger of the two.
        _character->Boost(std::max(_character->boost(), PERFECT_BOOST));
        if (CAM)
            CAM->PlayPerfectDodgeFovKick();
        feedback::LightImpact(0.f, kKey);
    }
    PlayEffect(context.FeedbackPoint, perfect);
    ShowFloatingText(context.FeedbackPoint, perfect);
}

void DodgeFeedback::PlayEffect(const engine::Vector3& position, bool perfect) {
    if (!RichSoundSample())
        return;
    engine::GameObject* puff = feedback::SpawnTemplate("PuffEffect", position);
    // Multiplies the template's own scale: a near miss gives 0.65 of it by default, a perfect
    // dodge 0.65 * 1.15, about 0.75.
    if (puff != nullptr)
        puff->transform().SetLocalScale(puff->transform().localScale() * _effectScale *
                                        (perfect ? 1.15f : 1.f));
}

// Without a template the dodge simply has no text; the other effects don't depend on it.
void DodgeFeedback::ShowFloatingText(const engine::Vector3& position, bool perfect) {
    if (!floatingTextTemplate || !floatingTextTemplate->root())
        return;
    // Spawned 0.65 above the point, and Play measures its follow offset from there, so the
    // position must be right before Play is called.
    engine::GameObject* go =
        feedback::SpawnUnderTrash(*floatingTextTemplate->root(), position + engine::Vector3{0, 0.65f, 0});
    DodgeFloatingText* text = go != nullptr ? go->GetComponent<DodgeFloatingText>() : nullptr;
    if (text == nullptr)
        return;
    const engine::Color color =
        perfect ? engine::Color{0.35f, 1.f, 0.9f, 1.f} : engine::Color{1.f, 0.86f, 0.3f, 1.f};
    // The player's transform makes the text travel along with the run. Without a character it gets
    // null and rises on the spot.
    text->Play(feedback::Localized(perfect ? "DODGE_PERFECT" : "DODGE_NEAR_MISS"),
               perfect ? _perfectTextScale : _nearMissTextScale, color,
               _character ? &_character->transform() : nullptr);
}

void DodgeFeedback::Register(engine::TypeRegistry& r) {
    r.Component<DodgeFeedback>("DodgeFeedback")
        .Field("_comboCollider", &DodgeFeedback::_comboCollider)
        .Field("_character", &DodgeFeedback::_character)
        .Field("floatingTextTemplate", &DodgeFeedback::floatingTextTemplate)
        .Field("_nearMissPitch", &DodgeFeedback::_nearMissPitch)
        .Field("_perfectPitch", &DodgeFeedback::_perfectPitch)
        .Field("_nearMissTextScale", &DodgeFeedback::_nearMissTextScale)
        .Field("_perfectTextScale", &DodgeFeedback::_perfectTextScale)
        .Field("_effectScale", &DodgeFeedback::_effectScale)
        .Field("soundconfig", &DodgeFeedback::soundconfig);
}

} // namespace Karvex
