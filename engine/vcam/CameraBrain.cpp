/*
 * Evaluates blend curves and drives the real camera once per late update. Each frame the brain
 * asks the system for the highest camera, lets Choose start a cut or a blend, updates the active
 * camera, mixes in the blend source and writes the result out. The last output is kept, because it
 * is the starting pose of the next blend.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/vcam/LensTarget.h"
#include "engine/vcam/VcamSystem.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

float BlendDefinition::Evaluate(float progress) const {
    const float t = Mathf::Clamp01(progress);
    switch (style) {
    case BlendStyle::Cut:
        return 1.f;
    case BlendStyle::EaseInOut:
        // Smoothstep: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way, and half
        // gives exactly 0.5.
        return t * t * (3.f - 2.f * t);
    case BlendStyle::EaseIn:
        return t * t;
    case BlendStyle::EaseOut:
        return 1.f - (1.f - t) * (1.f - t);
    case BlendStyle::Linear:
        return t;
    }
    return t;
}

float CameraBrain::blendProgress() const {
    return blending_ ? Mathf::Clamp01(blendElapsed_ / blend_.time) : 1.f;
}

// Starts a transition only when the choice changes. The first camera ever shown is a cut, as there
// is no output to blend from. If C takes over while A blends to B, the source becomes the mixed
// pose last written, which avoids a jump.
void CameraBrain::Choose(VirtualCamera* best) {
    if (best == active_.Get())
        return;
    if (best && hasOutput_ && !defaultBlend.IsCut()) {
        // An interrupted blend (or a vanished camera) blends on from the frozen pose on screen;
        // otherwise the old camera keeps running until the blend is over.
        from_ = blending_ ? Ref<VirtualCamera>() : active_;
        fromState_ = output_;
        blend_ = defaultBlend;
        blendElapsed_ = 0.f;
        blending_ = true;
    } else {
        blending_ = false;
        from_ = nullptr;
    }
    active_ = best;
}

void CameraBrain::LateUpdate() {
    VcamSystem* system = VcamSystem::Current();
    if (!system)
        return;
    const float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Choose(system->Highest());

    VirtualCamera* active = active_.Get();
    if (!active) {
        // Choose returns early when it had no camera and still has none, so a leftover blend is
        // also ended here.
        blending_ = false;
        return; // nothing to show: the camera keeps its pose
    }
    LensTarget* output = gameObject().GetComponent<LensTarget>();
    // Set before the update so that the camera's stages work with the real aspect this frame.
    if (output && output->aspect() > 0.f)
        active->lens.aspect = output->aspect();
    active->UpdateState(dt);

    CameraState shown = active->state();
    if (blending_) {
        // If the source is gone or disabled, its last stored state goes on serving as the start of
        // the blend.
        if (VirtualCamera* from = from_.Get(); from && from->isActiveAndEnabled()) {
            from->UpdateState(dt);
            fromState_ = from->state();
        }
        blendElapsed_ += dt;
        // The division is well defined because Choose starts blends only when the time is above
        // zero.
        shown = CameraState::Lerp(fromState_, shown, blend_.Evaluate(blendElapsed_ / blend_.time));
        // A hair of slack: frame times summed in floats land just short of the blend time.
        if (blendElapsed_ >= blend_.time - 1e-4f) {
            blending_ = false;
            from_ = nullptr;
        }
    }
    output_ = shown;
    hasOutput_ = true;
    transform().SetPositionAndRotation(shown.position, shown.rotation);
    if (output)
        output->SetFieldOfView(shown.lens.fieldOfView);
}

void CameraBrain::Register(TypeRegistry& r) {
    r.Component<CameraBrain>("CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("updateMethod", &CameraBrain::updateMethod)
        .Field("blendUpdateMethod", &CameraBrain::blendUpdateMethod)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

} // namespace engine
