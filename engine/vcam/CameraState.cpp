/*
 * Builds lens settings from a rendering camera and mixes two camera states for blends.
 */
#include "engine/vcam/CameraState.h"

#include "engine/math/Mathf.h"
#include "engine/vcam/LensTarget.h"

namespace engine {

LensSettings LensSettings::FromCamera(const LensTarget& camera, LensSettings base) {
    base.fieldOfView = camera.fieldOfView();
    // A camera without a usable aspect leaves the base value in place.
    if (camera.aspect() > 0.f)
        base.aspect = camera.aspect();
    return base;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    // Clamped once here, so position, rotation and lens all use the same share.
    t = Mathf::Clamp01(t);
    CameraState out;
    out.position = Vector3::Lerp(a.position, b.position, t);
    out.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    out.lens.fieldOfView = Mathf::Lerp(a.lens.fieldOfView, b.lens.fieldOfView, t);
    out.lens.aspect = Mathf::Lerp(a.lens.aspect, b.lens.aspect, t);
    return out;
}

} // namespace engine
