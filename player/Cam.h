#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace Karvex {

// The gameplay follow camera. Its easing, lens, noise and feedback arrive with the camera's code;
// until then it keeps the map's offset from the followed character (a Player target means its
// character, which is the object that moves), and these are the operations the game calls.
class Cam : public KXBehaviour {
public:
    // The gameplay camera whose frame turns the joystick into a world heading (this object when unset).
    engine::Ref<engine::Camera> kxCamera;

    // Undoes the death look and feedback, then applies the map's camera offset at once.
    void Reset(const engine::Vector3& mapCameraOffset);
    // New follow and look-at target.
    void Follow(engine::Transform* target);
    // The death look, 0.75 s after the player's death.
    void Wasted();
    // Freezes in place and keeps looking at `target` (the finish jump).
    void BeginFinishJumpFollow(engine::Transform* target);
    // Eases the base field of view to `value` over `duration` seconds.
    void TweenBaseFieldOfView(float value, float duration);
    // Sets the base field of view at once.
    void SetBaseFieldOfView(float value);
    // The character's effective speed, its normal speed and its direction, every physics step.
    void SetSpeedFeedback(float speed, float normalSpeed, const engine::Vector3& direction);
    // The transform whose frame the joystick is read in.
    engine::Transform& cameraTransform() const;

    void LateUpdate() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Transform* FollowedPoint() const;

    engine::Ref<engine::Transform> _target;
    engine::Vector3 _offset{0.f, 6.f, -9.f};
    bool _hasOffset = false;
};

} // namespace Karvex
