#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/LensSettings.h"
#include "engine/vcam/PerlinNoise.h"
#include "engine/vcam/Transposer.h"

#include <concepts>
#include <cstdint>

namespace engine {

class TypeRegistry;

class LensTarget;

template <class T>
concept CameraStage =
    std::same_as<T, Transposer> || std::same_as<T, Composer> || std::same_as<T, PerlinNoise>;

// A camera pose that the brain on the real camera may show: the enabled one of highest priority
// wins. Each frame it is live, its stages run in order: the body (Transposer) places it by the
// follow target, the aim (Composer) turns it to the look-at target, the noise (PerlinNoise) shakes
// the result. Stages are components on the same object. The pose without noise is written to this
// object's transform, so setting the transform directly moves the camera from there.
class VirtualCamera : public Behaviour {
public:
    // Higher wins; ties go to the most recently enabled (or prioritised) camera.
    int priority = 10;
    // What the body stage follows.
    Ref<Transform> follow;
    // What the aim stage looks at.
    Ref<Transform> lookAt;
    // The lens to show.
    LensSettings lens;

    VirtualCamera() = default;

    // The stage of kind T, or nullptr.
    template <CameraStage T> T* GetStage() const { return GetComponent<T>(); }
    // The stage of kind T, added when missing.
    template <CameraStage T> T* GetOrAddStage() {
        if (T* stage = GetComponent<T>())
            return stage;
        return gameObject().AddComponent<T>();
    }

    // Takes the output camera's lens.
    void CopyLensFrom(const LensTarget& camera) { lens = LensSettings::FromCamera(camera, lens); }
    // Moves this camera to the front of its priority (as if just enabled).
    void Prioritize();
    // The next update places and aims it without damping.
    void InvalidatePreviousState() { previousStateValid_ = false; }
    // Order of the last activation (larger is more recent).
    uint64_t activationStamp() const { return activationStamp_; }
    void SetActivationStamp(uint64_t stamp) { activationStamp_ = stamp; }

    // Runs the stages for a step of `deltaTime` (once per frame; later calls that frame do nothing).
    void UpdateState(float deltaTime);
    // The last computed pose and lens, noise included.
    const CameraState& state() const { return state_; }

    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    CameraState state_;
    uint64_t activationStamp_ = 0;
    int lastUpdateFrame_ = -1;
    bool previousStateValid_ = false;
};

} // namespace engine
