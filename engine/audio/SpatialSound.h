#pragma once

#include "engine/audio/AudioRolloffMode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <span>

namespace engine {

// The settings of a source that decide how loud it is in each ear.
struct SpatialSound {
    // Volume 0..1 (mute folded in as 0).
    float volume = 1.f;
    // 0: 2D (no fall-off, no panning) .. 1: fully 3D.
    float spatialBlend = 0.f;
    // Distance within which a 3D source is at full volume.
    float minDistance = 1.f;
    // Distance beyond which a 3D source no longer fades.
    float maxDistance = 500.f;
    // Fall-off shape.
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Custom fall-off keys (distance / maxDistance, gain); must outlive the call using them.
    std::span<const Vector2> customRolloff;
    // World position of the source.
    Vector3 position;
};

} // namespace engine
