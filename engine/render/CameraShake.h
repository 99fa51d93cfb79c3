#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class TypeRegistry;

class Camera;

// Shakes the camera on its object for a while: the view (not the transform) is offset, fading
// out over the duration, so camera rigs that set the transform each frame keep working.
class CameraShake final : public Behaviour {
public:
    CameraShake() = default;

    // Starts a shake of `duration` seconds (game time) and `strength` metres; replaces a weaker one.
    void Shake(float duration, float strength);
    // Shakes `camera` (adds the component when missing); nothing without a camera.
    static void Shake(Camera* camera, float duration, float strength);
    // World-space offset of the view now (zero when no shake runs).
    Vector3 CurrentOffset() const;
    // True while a shake runs.
    bool isShaking() const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    float start_ = 0.f;
    float duration_ = 0.f;
    float strength_ = 0.f;
};

} // namespace engine
