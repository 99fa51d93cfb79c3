#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"
#include "player/SoundConfigSO.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class Prefab;
struct AnimationEvent;
} // namespace engine

namespace Karvex {

class Character;

// A character's body sounds: steps (metal too), climbing, jumps, landings, fall wind, glider,
// rollers, sliding, the car, bump pads, speed boosts and the protection breaking.
//
// Rules:
// - On the player it follows the Character's events (subscribed before the first frame) and the
//   animation events of its model; bots have no Character and only animation events drive it.
// - Animation events reach it by name (AnimationEventRegistry); when the animator sits on a child
//   object the component relays that animator's events to itself.
// - Outside the A/B samples "sound-only" and "music" nothing plays, except the player's two
//   fallbacks: the SDK effect "Jumping" on jumps and the land clip by name on landings.
// - The flags only track what this component started; stopping the rollers through
//   OnRollersUpdate leaves RollersPlaying set, so the next Moving or Falling change stops again.
class MovementSound : public KXBehaviour {
public:
    // Metres of the metal test ray.
    static constexpr float GROUND_CHECK_DIST = 2.f;
    // Hearing distance when an entry gives 0.
    static constexpr float DEFAULT_SPATIALIZED_RANGE = 25.f;

    // Master switch of this component.
    bool playSounds = true;
    // This is the player's component.
    bool isPlayer = false;
    // The entries played.
    std::shared_ptr<SoundConfigSO> soundConfig;
    // The player's character; none on bots.
    engine::Ref<Character> character;
    // The one-shot audio template a bot's capped entries play on.
    std::shared_ptr<engine::Prefab> disposableAudioPrefab;
    // Ground layers that sound as metal.
    int32_t metalLayerMask = 0;

    // The looped glider sound runs.
    bool GliderPlaying = false;
    // The fall wind runs.
    bool WindPlaying = false;
    // The looped slide sound runs.
    bool Sliding = false;
    // The rollers bonus is on.
    bool OnRollers = false;
    // The looped rollers sound runs.
    bool RollersPlaying = false;

    // The character moves (animation events); starts or stops the rollers loop.
    bool Moving() const { return _moving; }
    void SetMoving(bool value);
    // The character is airborne; starts or stops the rollers loop, landing ends the glider.
    bool Falling() const { return _falling; }
    void SetFalling(bool value);

    // Animation-event handlers.
    void StepSoundEffect();
    void ClimbSoundEffect();
    void JumpSoundEffect();
    void GliderSoundEffect();
    void LandSoundEffect();
    void OnMovementStart() { SetMoving(true); }
    void OnMovementStop() { SetMoving(false); }
    // Character-event handlers.
    void ProtectionBreakSoundEffect();
    void OnBumper();
    void OnSpeedBoost();
    void OnDriveUpdate(bool driving);
    void OnSlideUpdate(bool sliding);
    void OnRollersUpdate(bool hasRollers);
    void OnFallUpdate(bool grounded);
    void OnDeath();

    // Plays `entry` (see the rules); `playerOnly` needs `character`.
    void PlaySound(const SoundConfigSO::SoundInfo& entry, bool loop, bool playerOnly);
    // Stops the SDK effect named after the entry's clip.
    void StopSound(const SoundConfigSO::SoundInfo& entry, bool playerOnly);
    // The ground under the component is on a metal layer.
    bool IsOnMetal() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Declares the serialised fields and the animation events.
    static void Register(engine::TypeRegistry& r);

private:
    void PlayRandom(const std::vector<SoundConfigSO::SoundInfo>& entries);
    void PlayRollers(bool start);
    void RelayAnimationEvent(const engine::AnimationEvent& event);

    bool _moving = false;
    bool _falling = false;
    engine::Ref<Character> _subscribed;
    std::vector<engine::HandlerId> _handlers;
    engine::Ref<engine::Animator> _relayedAnimator;
    engine::HandlerId _relayHandler = 0;
};

} // namespace Karvex
