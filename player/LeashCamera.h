#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"
#include "player/CopLeash.h"

namespace engine {
class Transform;
}

namespace Karvex {

// An optional cop-map camera rig: moves its own object behind `target` on the same soft leash as
// Cam's cop mode, in the physics step. Unlike Cam it has no fallback for a camera sitting on the
// anchor (it then stays there), and it needs no first placement before leashing.
class LeashCamera : public KXBehaviour {
public:
    // What it chases; none stops the leash.
    engine::Ref<engine::Transform> target;
    // Height of the anchor above the target (m).
    float _followHeightOffset = 8.f;
    // Kept for the scene; not used.
    float _aimHeightOffset = 0.f;
    // Leash length (m).
    float _leashLength = 10.f;
    // Smoothing time (s).
    float _catchTime = 0.2f;
    // Push straight back when the target runs at the camera.
    bool _hasDeadZone = true;
    // Half-angle of that dead zone (degrees).
    float _deadZoneAngle = 10.f;

    // Places the object above and behind the target, at rest.
    void ResetPositionBehindTarget();
    // The same placement.
    void Init() { ResetPositionBehindTarget(); }
    // Forgets the target.
    void StopLeash() { target = nullptr; }
    // One leash step of `deltaTime` seconds.
    void LeashFollowTargetSoftWithLock(float deltaTime);

    void FixedUpdate() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    CopLeash Leash() const;

    engine::Vector3 _velocity;
    engine::Vector3 _previousPushDirection;
};

} // namespace Karvex
