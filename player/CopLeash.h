#pragma once

#include "engine/math/Vector3.h"

namespace Karvex {

// The soft leash that the cop cameras (Cam on cop maps, LeashCamera) move by in the physics step:
// an anchor above the target, a leash of fixed length on the ground plane, a dead zone for a
// target running at the camera, and no move at all while the camera sits behind the target.
struct CopLeash {
    // Height of the anchor above the target (m).
    float height = 8.f;
    // Leash length L (m).
    float length = 10.f;
    // Smoothing time of the move (s).
    float catchTime = 0.2f;
    // Push straight back when the target runs at the camera within deadZoneAngle.
    bool hasDeadZone = true;
    // Half-angle of that dead zone (degrees).
    float deadZoneAngle = 10.f;
    // A camera sitting on the anchor backs off behind the target (Cam); without it (LeashCamera)
    // it has no direction, so the dead-zone rule keeps it on the anchor.
    bool fallBackBehindTarget = true;

    // The pose of what the leash follows.
    struct Target {
        engine::Vector3 position;
        engine::Vector3 forward;
        engine::Vector3 right;
    };

    // The anchor of `target`: `height` above it.
    engine::Vector3 Anchor(const Target& target) const;
    // The resting spot: `height` above and `length` behind the target.
    engine::Vector3 BehindTarget(const Target& target) const;
    // Where the camera at `camera` heads for; false when it holds still (behind the target, inside
    // the leash). `beyondLeash` tells whether the horizontal distance reached the leash length.
    bool Goal(const Target& target, engine::Vector3 camera, engine::Vector3& goal,
              bool* beyondLeash = nullptr) const;
    // One step of `deltaTime`: the new camera position (unchanged when it holds still).
    engine::Vector3 Step(const Target& target, engine::Vector3 camera, engine::Vector3& velocity,
                         float deltaTime) const;
};

} // namespace Karvex
