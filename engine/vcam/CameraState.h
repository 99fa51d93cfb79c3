#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/LensSettings.h"

namespace engine {

// A camera pose and lens: what a virtual camera produces and the brain writes out.
struct CameraState {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    LensSettings lens;

    // Blend between two states: position and lens linearly, rotation by slerp (t clamped to [0, 1]).
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

} // namespace engine
