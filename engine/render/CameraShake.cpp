/*
 * Computes a fading camera offset purely from the time since the shake began. Shake only records
 * start, duration and strength, and CurrentOffset evaluates the motion when asked, so no per-frame
 * update is needed.
 */
#include "engine/render/CameraShake.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

void CameraShake::Shake(float duration, float strength) {
    if (duration <= 0.f || strength <= 0.f)
        return;
    const float now = Time::TimeSinceStart();
    // A running stronger shake is not cut short by a weaker one.
    if (isShaking() && strength_ * (1.f - (now - start_) / duration_) > strength)
        return;
    start_ = now;
    duration_ = duration;
    strength_ = strength;
}

void CameraShake::Shake(Camera* camera, float duration, float strength) {
    if (!camera)
        return;
    auto* shake = camera->GetComponent<CameraShake>();
    if (!shake)
        shake = camera->gameObject().AddComponent<CameraShake>();
    shake->Shake(duration, strength);
}

// The duration test makes this false before the first shake and protects the divisions by
// duration_.
bool CameraShake::isShaking() const {
    return duration_ > 0.f && Time::TimeSinceStart() - start_ < duration_;
}

Vector3 CameraShake::CurrentOffset() const {
    if (!enabled() || !isShaking())
        return Vector3::Zero();
    const float t = Time::TimeSinceStart() - start_;
    const float fade = 1.f - t / duration_;
    // Incommensurate frequencies so the motion does not repeat visibly.
    const float x = std::sin(t * 97.f) * std::cos(t * 31.f);
    const float y = std::sin(t * 83.f + 1.3f);
    // Moves only in the view plane, never along forward.
    return (transform().right() * x + transform().up() * y) * (strength_ * fade);
}

void CameraShake::Register(TypeRegistry& r) {
    r.Component<CameraShake>("CameraShake");
}

} // namespace engine
