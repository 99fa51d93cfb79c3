#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace Karvex {

// A police body's look: random clothes when it wakes (each shown with probability 1/2, without the
// base waking step) and the attack and idle animation picks the bot body asks for.
class Police : public KXBehaviour {
public:
    // Shuffle the clothes when waking.
    bool active = false;
    // The optional clothes.
    std::vector<engine::Ref<engine::GameObject>> clothes;
    // The baton of the alternate avatar (unused).
    engine::Ref<engine::Collider> stickCollider;

    // "AttackAnim" = overrideIndex (a random 0..1 with -1), then the trigger "Attack".
    void AttackAnimation(int overrideIndex);
    // "IdleAnim" = overrideIndex (a random 0..1 with -1).
    void IdleAnimation(int overrideIndex);

    void Awake() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Animator* TakeAnimator();

    engine::Ref<engine::Animator> _animator;
};

} // namespace Karvex
