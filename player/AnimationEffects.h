#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
struct AnimationEvent;
} // namespace engine

namespace Karvex {

// Receives the avatar's step animation events and plays the step particle of the event's index
// while `emit` is set and the game is not in video mode. Like MovementSound it relays the events
// of an animator on a child object.
class AnimationEffects : public KXBehaviour {
public:
    // Step particles play while set.
    bool emit = true;
    // One particle system per step event index.
    std::vector<engine::Ref<engine::ParticleSystem>> stepParticle;

    // Plays stepParticle[index] (called by the step animation events).
    void StepEffect(int index);

    void Awake() override;
    void OnDestroy() override;

    // Declares the serialised fields and the animation event.
    static void Register(engine::TypeRegistry& r);

private:
    void RelayAnimationEvent(const engine::AnimationEvent& event);

    engine::Ref<engine::Animator> _relayedAnimator;
    engine::HandlerId _relayHandler = 0;
};

} // namespace Karvex
