#pragma once

#include "engine/assets/Asset.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// How far speed shows on the follow camera: lens widening, pull-back, loosened damping and shake.
// The values are set in the asset file and read-only in code; the two field-of-view bounds may
// come in either order.
class CameraSpeedFeedbackSettings : public engine::Asset {
public:
    // Bounds of every field of view the camera uses (degrees).
    float MinimumFieldOfView() const { return _minimumFieldOfView; }
    float MaximumFieldOfView() const { return _maximumFieldOfView; }
    // Field of view reached at normal speed (degrees).
    float NormalSpeedFieldOfView() const { return _normalSpeedFieldOfView; }
    // Degrees added at full overspeed running straight away from the camera.
    float MaximumFieldOfViewIncrease() const { return _maximumFieldOfViewIncrease; }
    // Degrees taken off per speed value running straight toward the camera.
    float MaximumOppositeDirectionFieldOfViewIncrease() const {
        return _maximumOppositeDirectionFieldOfViewIncrease;
    }
    // Smoothing times (s) of the away/towards values while rising and falling.
    float OppositeDirectionRiseTime() const { return _oppositeDirectionRiseTime; }
    float OppositeDirectionFallTime() const { return _oppositeDirectionFallTime; }
    // Effective speed, in normal speeds, at which the overspeed value reaches 1.
    float MaximumSpeedMultiplier() const { return _maximumSpeedMultiplier; }
    // Smoothing times (s) of the speed values while rising and falling.
    float RiseTime() const { return _riseTime; }
    float FallTime() const { return _fallTime; }
    // Metres the camera moves back at full overspeed.
    float MaximumFollowDistance() const { return _maximumFollowDistance; }
    // Body-stage x/z damping at full overspeed, and the y damping as a share of it.
    float MaximumTransposerHorizontalDamping() const { return _maximumTransposerHorizontalDamping; }
    float VerticalTransposerDampingFactor() const { return _verticalTransposerDampingFactor; }
    // Aim-stage damping at full overspeed.
    float MaximumComposerHorizontalDamping() const { return _maximumComposerHorizontalDamping; }
    float MaximumComposerVerticalDamping() const { return _maximumComposerVerticalDamping; }
    // Overspeed value at which the shake begins, its amplitude gain at full overspeed, its frequency gain.
    float NoiseStart() const { return _noiseStart; }
    float MaximumNoiseAmplitude() const { return _maximumNoiseAmplitude; }
    float NoiseFrequency() const { return _noiseFrequency; }

    // Declares the asset's properties.
    static void Register(engine::TypeRegistry& r);

private:
    float _minimumFieldOfView = 1.f;
    float _maximumFieldOfView = 90.f;
    float _normalSpeedFieldOfView = 90.f;
    float _maximumFieldOfViewIncrease = 20.f;
    float _maximumOppositeDirectionFieldOfViewIncrease = 10.f;
    float _oppositeDirectionRiseTime = 0.16f;
    float _oppositeDirectionFallTime = 0.3f;
    float _maximumSpeedMultiplier = 12.f;
    float _riseTime = 0.12f;
    float _fallTime = 0.35f;
    float _maximumFollowDistance = 0.9f;
    float _maximumTransposerHorizontalDamping = 0.8f;
    float _verticalTransposerDampingFactor = 0.3f;
    float _maximumComposerHorizontalDamping = 0.35f;
    float _maximumComposerVerticalDamping = 0.2f;
    float _noiseStart = 0.6f;
    float _maximumNoiseAmplitude = 0.4f;
    float _noiseFrequency = 1.8f;
};

} // namespace Karvex
