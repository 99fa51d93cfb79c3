#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/vcam/BlendDefinition.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/UpdateMethod.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

class TypeRegistry;

// Sits on the real camera. After every late update it picks the virtual camera to show (highest
// priority, ties to the most recently activated), cuts or blends to it when that changes, runs
// the shown cameras and writes the result to its own transform and to the LensTarget on its
// object (the rendering camera).
class CameraBrain : public Script {
public:
    // After every other late update, so targets have moved and cameras see their final poses.
    static constexpr int kExecutionOrder = 10000;

    // Blend used when the shown camera changes.
    BlendDefinition defaultBlend;
    // When cameras are updated (see UpdateMethod).
    UpdateMethod updateMethod = UpdateMethod::SmartUpdate;
    // When blends advance (see UpdateMethod).
    UpdateMethod blendUpdateMethod = UpdateMethod::LateUpdate;
    // Run on real time instead of game time.
    bool ignoreTimeScale = false;

    CameraBrain() = default;

    // The camera being shown (the blend's destination while blending), or nullptr.
    VirtualCamera* activeVirtualCamera() const { return active_.Get(); }
    // True while a blend runs.
    bool IsBlending() const { return blending_; }
    // Share of the running blend's time that has passed (1 when not blending).
    float blendProgress() const;
    // The pose and lens written last frame.
    const CameraState& outputState() const { return output_; }

    // Picks, updates and writes out; runs after every late update.
    void LateUpdate() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Choose(VirtualCamera* best);

    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_; // live source of the blend; empty when blending from a frozen pose
    CameraState fromState_;
    CameraState output_;
    BlendDefinition blend_;
    float blendElapsed_ = 0.f;
    bool blending_ = false;
    bool hasOutput_ = false;
};

} // namespace engine
