// Cam's speed feedback: four eased values from the character's speed and direction that widen the
// lens, pull the camera back, loosen the damping and shake the camera.

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/PerlinNoise.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "player/Cam.h"
#include "player/CameraSpeedFeedbackSettings.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

using engine::Mathf;
using engine::Vector3;

namespace {

// `v` on the ground plane, normalised; zero when too short to have a direction.
Vector3 GroundDirection(Vector3 v) {
    const Vector3 flat = Vector3::ProjectOnPlane(v, Vector3::Up());
    const float length = flat.Magnitude();
    return length > 1e-5f ? flat / length : Vector3::Zero();
}

// SmoothDamp keeps its state in `velocity` between calls, so each eased value needs a velocity of
// its own. The infinite maximum leaves the rate of change uncapped.
float Ease(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return Mathf::SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, deltaTime);
}

} // namespace

// Sets targets only; UpdateSpeedFeedback moves the eased values towards them. With a normal speed
// of 5, a multiplier of 1.5 and an effective speed of 6, the normal target is 1 and the speed
// target (6 - 5) / (7.5 - 5) = 0.4.
void Cam::SetSpeedFeedback(float effectiveSpeed, float normalSpeed, const Vector3& direction) {
    if (!Usable())
        return;
    // Without a positive normal speed there is nothing to divide by. Zeroing the targets alone
    // lets the eased values fall back smoothly instead of snapping.
    if (normalSpeed <= 0.f) {
        _targetNormalSpeedFeedback = _targetSpeedFeedback = 0.f;
        _targetAwayFromCameraFeedback = _targetTowardsCameraFeedback = 0.f;
        return;
    }
    const float e = std::max(effectiveSpeed, 0.f);
    _targetNormalSpeedFeedback = Mathf::Clamp01(e / normalSpeed);
    const float top = _speedFeedbackSettings->MaximumSpeedMultiplier() * normalSpeed;
    // A multiplier of exactly 1 leaves no range above normal speed, and the division would be by
    // zero.
    _targetSpeedFeedback = top == normalSpeed ? 0.f : Mathf::Clamp01((e - normalSpeed) / (top - normalSpeed));
    _targetAwayFromCameraFeedback = GetAwayFromCameraFeedback(direction);
    _targetTowardsCameraFeedback = GetTowardsCameraFeedback(direction);
}

namespace {
// Dot product of the ground directions of `direction` and the camera's view; nothing when either has none.
bool GroundDot(const engine::Camera* camera, const Vector3& direction, float& dot) {
    // On false `dot` is left unwritten, so callers must test the result before reading it.
    if (camera == nullptr || direction.SqrMagnitude() <= 1e-4f)
        return false;
    const Vector3 d = GroundDirection(direction);
    // A camera looking straight down has no ground direction, which the length check below
    // catches.
    const Vector3 view = GroundDirection(camera->transform().forward());
    if (view.SqrMagnitude() <= 1e-4f)
        return false;
    dot = Vector3::Dot(d, view);
    return true;
}
} // namespace

// 1 when running straight along the view, 0.5 at 60 degrees from it, and 0 when sideways or
// towards the camera.
float Cam::GetAwayFromCameraFeedback(const Vector3& direction) const {
    float p = 0.f;
    return Usable() && GroundDot(kxCamera.Get(), direction, p) ? Mathf::Clamp01(p) : 0.f;
}

// Clamps the negated dot product, so for one direction at most one of the two direction values is
// above 0.
float Cam::GetTowardsCameraFeedback(const Vector3& direction) const {
    float p = 0.f;
    return Usable() && GroundDot(kxCamera.Get(), direction, p) ? Mathf::Clamp01(-p) : 0.f;
}

// Eases the four values towards their targets by the frame's delta time. The lens, offset, damping
// and noise methods read the eased values, so they show this frame's speed only when called after
// it.
void Cam::UpdateSpeedFeedback() {
    if (!Usable())
        return;
    const CameraSpeedFeedbackSettings& s = *_speedFeedbackSettings;
    const float dt = engine::Time::DeltaTime();
    // Chosen afresh on each call: a target above the current value uses the rise time, one equal
    // or below uses the fall time.
    auto pick = [](float target, float value, float rise, float fall) {
        return target > value ? rise : fall;
    };
    _normalSpeedFeedback =
        Ease(_normalSpeedFeedback, _targetNormalSpeedFeedback, _normalSpeedFeedbackVelocity,
             pick(_targetNormalSpeedFeedback, _normalSpeedFeedback, s.RiseTime(), s.FallTime()), dt);
    _speedFeedback = Ease(_speedFeedback, _targetSpeedFeedback, _speedFeedbackVelocity,
                          pick(_targetSpeedFeedback, _speedFeedback, s.RiseTime(), s.FallTime()), dt);
    // The towards value shares the away value's time, so the two swap at one pace.
    const float directionTime = pick(_targetAwayFromCameraFeedback, _awayFromCameraFeedback,
                                     s.OppositeDirectionRiseTime(), s.OppositeDirectionFallTime());
    // The shared time is picked before this line changes the away value. Turning from sideways to
    // towards the camera leaves the away target and value at 0, so the towards value then rises
    // with the fall time.
    _awayFromCameraFeedback = Ease(_awayFromCameraFeedback, _targetAwayFromCameraFeedback,
                                   _awayFromCameraFeedbackVelocity, directionTime, dt);
    _towardsCameraFeedback = Ease(_towardsCameraFeedback, _targetTowardsCameraFeedback,
                                  _towardsCameraFeedbackVelocity, directionTime, dt);
}

float Cam::GetSpeedFeedbackFieldOfViewOffset() const {
    if (!Usable())
        return 0.f;
    const CameraSpeedFeedbackSettings& s = *_speedFeedbackSettings;
    const float n = _normalSpeedFeedback, sp = _speedFeedback;
    // The max keeps the first term from narrowing a base lens already wider than the normal-speed
    // one. With base 60, normal-speed 65, increases of 10 and 4, n = 1 and sp = 0.5, running fully
    // away gives 5 + 5 = 10, and fully towards gives 5 - 1.5 * 4 = -1.
    return n * std::max(0.f, s.NormalSpeedFieldOfView() - _baseFieldOfView) +
           sp * _awayFromCameraFeedback * s.MaximumFieldOfViewIncrease() -
           (sp + n) * _towardsCameraFeedback * s.MaximumOppositeDirectionFieldOfViewIncrease();
}

void Cam::SyncLensWithOutputCamera() {
    engine::VirtualCamera* v = VirtualCam();
    if (!Usable() || v == nullptr)
        return;
    // The clamped base is stored back before the offset is computed from it; the sum is then
    // clamped again, as feedback and kick can push it out of range.
    _baseFieldOfView = ClampFieldOfView(_baseFieldOfView);
    const float f =
        ClampFieldOfView(_baseFieldOfView + GetSpeedFeedbackFieldOfViewOffset() + _perfectDodgeFovKick);
    // Differences of 0.01 degrees or less are not written.
    if (std::fabs(v->lens.fieldOfView - f) > 0.01f)
        v->lens.fieldOfView = f;
    // The brain writes the lens after the frame; while the kick runs it shows on this frame already.
    if (IsPerfectDodgeFovKickActive() && kxCamera && std::fabs(kxCamera->fieldOfView - f) > 0.01f)
        kxCamera->fieldOfView = f;
}

Vector3 Cam::GetSpeedFeedbackOffset() const {
    if (!Usable())
        return Vector3::Zero();
    // Only the horizontal part of the offset sets the direction, so the pull-back never changes
    // the camera's height. An offset of (0, 6, -9) at feedback 0.5 and a maximum distance of 2
    // gives (0, 0, -1).
    Vector3 o = Vector3::ProjectOnPlane(_baseFollowOffset, Vector3::Up());
    if (o.SqrMagnitude() <= 1e-4f)
        o = Vector3::ProjectOnPlane(_classicBaseOffset, Vector3::Up());
    // When both offsets are vertical there is no backward direction to extend, so the distance
    // stays as it is.
    if (o.SqrMagnitude() <= 1e-4f)
        return Vector3::Zero();
    return o.Normalized() * (_speedFeedback * _speedFeedbackSettings->MaximumFollowDistance());
}

void Cam::ApplySpeedFeedbackToFollowOffset() {
    engine::Transposer* body = Body();
    if (!Usable() || body == nullptr)
        return;
    if (!_isCopMode && _followTarget) {
        // Rebuilt from the base offset each time, so repeated calls do not add up. In cop mode or
        // without a target the offset is left untouched and only the damping goes to zero.
        body->followOffset = _baseFollowOffset + GetSpeedFeedbackOffset();
        ApplySpeedFeedbackDamping(_speedFeedback);
    } else {
        ApplySpeedFeedbackDamping(0.f);
    }
}

// Scales the maximum dampings linearly by `amount`; 0 removes the damping altogether. The vertical
// body damping is a fraction of the horizontal one, and the aim part is skipped when there is no
// composer.
void Cam::ApplySpeedFeedbackDamping(float amount) {
    engine::Transposer* body = Body();
    if (!Usable() || body == nullptr)
        return;
    const CameraSpeedFeedbackSettings& s = *_speedFeedbackSettings;
    const float horizontal = s.MaximumTransposerHorizontalDamping() * amount;
    body->xDamping = body->zDamping = horizontal;
    body->yDamping = horizontal * s.VerticalTransposerDampingFactor();
    if (engine::Composer* aim = Aim()) {
        aim->horizontalDamping = s.MaximumComposerHorizontalDamping() * amount;
        aim->verticalDamping = s.MaximumComposerVerticalDamping() * amount;
    }
}

void Cam::ApplySpeedFeedbackNoise() {
    engine::PerlinNoise* noise = Noise();
    if (!Usable() || noise == nullptr)
        return;
    const CameraSpeedFeedbackSettings& s = *_speedFeedbackSettings;
    const float start = s.NoiseStart();
    // Shake begins above the start threshold and reaches full amplitude at feedback 1: with a
    // start of 0.6, feedback 0.8 gives 0.5. A start of 1 would divide by zero, so it means no
    // shake.
    const float ramp = start == 1.f ? 0.f : Mathf::Clamp01((_speedFeedback - start) / (1.f - start));
    noise->amplitudeGain = ramp * s.MaximumNoiseAmplitude();
    noise->frequencyGain = s.NoiseFrequency();
}

// Velocities are cleared along with targets and values, since a leftover one would push the next
// ease away from 0. Lens, offset, damping and noise keep their last values until their own methods
// run again.
void Cam::ClearSpeedFeedback() {
    _targetNormalSpeedFeedback = _normalSpeedFeedback = _normalSpeedFeedbackVelocity = 0.f;
    _targetSpeedFeedback = _speedFeedback = _speedFeedbackVelocity = 0.f;
    _targetAwayFromCameraFeedback = _awayFromCameraFeedback = _awayFromCameraFeedbackVelocity = 0.f;
    _targetTowardsCameraFeedback = _towardsCameraFeedback = _towardsCameraFeedbackVelocity = 0.f;
}

Cam::SpeedFeedbackValues Cam::speedFeedbackValues() const {
    // Filled by position, each target before its eased value, so this order must match the members
    // of SpeedFeedbackValues.
    return {_targetNormalSpeedFeedback,    _normalSpeedFeedback,
            _targetSpeedFeedback,          _speedFeedback,
            _targetAwayFromCameraFeedback, _awayFromCameraFeedback,
            _targetTowardsCameraFeedback,  _towardsCameraFeedback};
}

} // namespace Karvex
