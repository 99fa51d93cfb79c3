/*
 * Exposes the private tuning values of the settings asset to the type registry as named float
 * properties. Each property pairs a getter and a setter lambda, which may touch the private
 * members because they are written inside a static member function of the same class. Code that
 * holds the asset reads the same members through the accessors in the header, so a value written
 * through a property is what the accessor returns.
 */
#include "player/CameraSpeedFeedbackSettings.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

// The setters store the number as it comes, with no clamping and no check between fields, so a
// minimum field of view of 95 beside a maximum of 90 is kept as it is and the reader has to cope.
// A property whose setter is not called keeps the default from the header. A new value needs three
// matching pieces: the member with its default, its accessor, and a property here whose getter and
// setter name that same member; mixing two up would compile, since they are floats.
void CameraSpeedFeedbackSettings::Register(engine::TypeRegistry& r) {
    using S = CameraSpeedFeedbackSettings;
    // The fields are private; each property reads and writes one of them.
    r.Record<S>("CameraSpeedFeedbackSettings")
        .Property(
            "MinimumFieldOfView", [](const S& s) { return s._minimumFieldOfView; },
            [](S& s, float v) { s._minimumFieldOfView = v; })
        .Property(
            "MaximumFieldOfView", [](const S& s) { return s._maximumFieldOfView; },
            [](S& s, float v) { s._maximumFieldOfView = v; })
        .Property(
            "NormalSpeedFieldOfView", [](const S& s) { return s._normalSpeedFieldOfView; },
            [](S& s, float v) { s._normalSpeedFieldOfView = v; })
        .Property(
            "MaximumFieldOfViewIncrease", [](const S& s) { return s._maximumFieldOfViewIncrease; },
            [](S& s, float v) { s._maximumFieldOfViewIncrease = v; })
        .Property(
            "MaximumOppositeDirectionFieldOfViewIncrease",
            [](const S& s) { return s._maximumOppositeDirectionFieldOfViewIncrease; },
            [](S& s, float v) { s._maximumOppositeDirectionFieldOfViewIncrease = v; })
        .Property(
            "OppositeDirectionRiseTime", [](const S& s) { return s._oppositeDirectionRiseTime; },
            [](S& s, float v) { s._oppositeDirectionRiseTime = v; })
        .Property(
            "OppositeDirectionFallTime", [](const S& s) { return s._oppositeDirectionFallTime; },
            [](S& s, float v) { s._oppositeDirectionFallTime = v; })
        .Property(
            "MaximumSpeedMultiplier", [](const S& s) { return s._maximumSpeedMultiplier; },
            [](S& s, float v) { s._maximumSpeedMultiplier = v; })
        .Property(
            "RiseTime", [](const S& s) { return s._riseTime; }, [](S& s, float v) { s._riseTime = v; })
        .Property(
            "FallTime", [](const S& s) { return s._fallTime; }, [](S& s, float v) { s._fallTime = v; })
        .Property(
            "MaximumFollowDistance", [](const S& s) { return s._maximumFollowDistance; },
            [](S& s, float v) { s._maximumFollowDistance = v; })
        .Property(
            "MaximumTransposerHorizontalDamping",
            [](const S& s) { return s._maximumTransposerHorizontalDamping; },
            [](S& s, float v) { s._maximumTransposerHorizontalDamping = v; })
        .Property(
            "VerticalTransposerDampingFactor", [](const S& s) { return s._verticalTransposerDampingFactor; },
            [](S& s, float v) { s._verticalTransposerDampingFactor = v; })
        .Property(
            "MaximumComposerHorizontalDamping",
            [](const S& s) { return s._maximumComposerHorizontalDamping; },
            [](S& s, float v) { s._maximumComposerHorizontalDamping = v; })
        .Property(
            "MaximumComposerVerticalDamping", [](const S& s) { return s._maximumComposerVerticalDamping; },
            [](S& s, float v) { s._maximumComposerVerticalDamping = v; })
        .Property(
            "NoiseStart", [](const S& s) { return s._noiseStart; }, [](S& s, float v) { s._noiseStart = v; })
        .Property(
            "MaximumNoiseAmplitude", [](const S& s) { return s._maximumNoiseAmplitude; },
            [](S& s, float v) { s._maximumNoiseAmplitude = v; })
        .Property(
            "NoiseFrequency", [](const S& s) { return s._noiseFrequency; },
            [](S& s, float v) { s._noiseFrequency = v; });
}

} // namespace Karvex
