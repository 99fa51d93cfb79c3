#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// The racer's front to its animator: idle and run variants, moving, jump, falling, slide,
// climbing, win and pausing.
//
// Rules:
// - Without an animator every call does nothing; the animator is the serialised one, else the
//   first in the children.
// - The slide calls act only when the animator has a bool "Sliding" and a float "SlideBlend".
class AIAnimationHandler : public KXBehaviour {
public:
    static constexpr const char* IDLE_TYPE = "IdleAnim";
    static constexpr const char* RUN_TYPE = "RunAnim";
    static constexpr const char* MOVING = "Moving";
    static constexpr const char* JUMP = "Jump";
    static constexpr const char* JUMP_TYPE = "JumpAnim";
    static constexpr int JUMP_TYPE_AMOUT = 3;
    static constexpr const char* FALLING = "Falling";
    static constexpr const char* WIN = "Win";
    static constexpr const char* CLIMBING = "Climbing";

    // The animator driven.
    engine::Ref<engine::Animator> _animator;

    // Whether the animator has the slide parameters.
    bool hasSlideAnimation() const { return _hasSlideAnimation; }
    // The animator in use (nullptr without).
    engine::Animator* animator() const { return _animator.Get(); }

    // Standing idle: "Moving" false.
    void SetAnimIdle();
    // Running: "Moving" true.
    void SetAnimRun();
    // Freezes (speed 0) or resumes (speed 1) the animator.
    void Pause(bool pause);
    // A random jump variant, the "Jump" trigger and "Falling" true.
    void SetAnimJump();
    // "Falling" false.
    void SetAnimLanding();
    // "Sliding" and "SlideBlend" damped toward 1 or 0.
    void SetAnimSlide(bool shouldSlide, float smoothTime, float deltaTime);
    // "Sliding" false and "SlideBlend" 0 at once.
    void ResetAnimSlide();
    // "Climbing"; when forced, plays the "Climbing" state at once.
    void SetAnimCliming(bool isClimbing, bool isForced);
    // The "Win" trigger.
    void SetAnimWin();

    void Awake() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool _hasSlideAnimation = false;
};

} // namespace Karvex
