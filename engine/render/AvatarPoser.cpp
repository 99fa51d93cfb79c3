/*
 * Turns the animator's current state into a tilt and shift of the whole model. Each LateUpdate
 * maps the base-layer state name to a pose, the pose to a target look, and eases the stored look
 * towards it. The result is written relative to the rest transform captured in Awake, so offsets
 * do not pile up from frame to frame. A running phase drives the periodic motions.
 */
#include "engine/render/AvatarPoser.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

// The fallback covers a null animator and a missing or non-float parameter, so callers need no
// checks.
float Param(const Animator* animator, std::string_view name, float fallback) {
    if (!animator || !animator->HasParameter(name, AnimatorControllerParameterType::Float))
        return fallback;
    return animator->GetFloat(name);
}

// Angles are interpolated as plain numbers, not along the shortest arc; t is not clamped here.
AvatarPoser::Look Mix(const AvatarPoser::Look& a, const AvatarPoser::Look& b, float t) {
    return {Vector3::LerpUnclamped(a.offset, b.offset, t), Vector3::LerpUnclamped(a.euler, b.euler, t)};
}

} // namespace

AvatarPoser::Pose AvatarPoser::PoseFor(std::string_view name) {
    std::string lower(name);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // First match wins: longer names before the words they contain.
    static constexpr std::array<std::pair<const char*, Pose>, 19> kTable = {{
        {"idlevariation", Pose::IdleVariation},
        {"finish", Pose::Finish},
        {"climbingupwall", Pose::ClimbUp},
        {"climb", Pose::Climb},
        {"preparesliding", Pose::Slide},
        {"slid", Pose::Slide},
        {"fall", Pose::Fall},
        {"fly", Pose::Fly},
        {"glid", Pose::Fly},
        {"win", Pose::Victory},
        {"victor", Pose::Victory},
        {"fear", Pose::Fear},
        {"lose", Pose::Fear},
        {"driv", Pose::Drive},
        {"jump", Pose::Jump},
        {"run", Pose::Run},
        {"walk", Pose::Run},
        {"idle", Pose::Idle},
        {"", Pose::Idle},
    }};
    // Table order decides, not position in the name: "JumpToFall" gives Fall because "fall" is
    // listed before "jump".
    for (const auto& [part, pose] : kTable)
        if (lower.find(part) != std::string::npos)
            return pose;
    return Pose::Idle;
}

AvatarPoser::Look AvatarPoser::LookFor(Pose pose, float phase, float bobHeight, const Animator* animator) {
    Look l;
    switch (pose) {
    case Pose::Idle:
        break;
    case Pose::IdleVariation:
        l.euler.z = std::sin(phase * 0.25f) * 12.f * Param(animator, "IdleBlend", 1.f);
        break;
    case Pose::Run:
        l.offset.y = std::abs(std::sin(phase)) * bobHeight;
        // Leans 8 degrees normally and 18 at full "Dashing".
        l.euler.x = 8.f + 10.f * std::clamp(Param(animator, "Dashing", 0.f), 0.f, 1.f);
        break;
    case Pose::Jump:
        l.offset.y = 0.15f;
        l.euler.x = -10.f;
        break;
    case Pose::Climb:
        l.offset.y = std::abs(std::sin(phase * 0.5f)) * bobHeight;
        l.euler.x = -25.f;
        break;
    case Pose::ClimbUp:
        l.offset.y = 0.3f;
        l.euler.x = 40.f;
        break;
    case Pose::Fall:
        l.euler.x = 70.f;
        l.offset.y = 0.2f;
        break;
    case Pose::Slide: {
        // The floor keeps a slide state readable at low blends: at least 30 degrees back and 0.175
        // m down.
        const float blend = std::max(Param(animator, "SlideBlend", 1.f), 0.5f);
        l.euler.x = -60.f * blend;
        l.offset.y = -0.35f * blend;
        break;
    }
    case Pose::Fly:
        l.euler.x = 80.f;
        l.offset.y = 0.3f;
        break;
    case Pose::Victory:
        l.offset.y = std::abs(std::sin(phase * 0.75f)) * 0.3f;
        // LateUpdate advances the phase by 12 radians a second, so this makes one full turn a
        // second.
        l.euler.y = std::fmod(phase * 30.f, 360.f);
        break;
    case Pose::Fear:
        l.offset.y = -0.2f;
        l.euler.x = -15.f;
        l.euler.z = std::sin(phase * 4.f) * 3.f;
        break;
    case Pose::Finish:
        l.offset.y = 0.25f;
        l.euler.x = -20.f;
        break;
    case Pose::Drive:
        l.offset.y = -0.3f;
        l.euler.x = -10.f;
        break;
    }
    return l;
}

AvatarPoser::Pose AvatarPoser::TargetPose(const Animator& animator) {
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    if (animator.IsInTransition(0)) {
        // During a cross-fade the incoming state replaces the current one only if it is valid.
        const AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
        if (next.valid)
            info = next;
    }
    return info.valid ? PoseFor(info.name) : Pose::Idle;
}

// The model must already be in its rest placement here; later outside changes to its local
// position or rotation are overwritten by LateUpdate.
void AvatarPoser::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void AvatarPoser::LateUpdate() {
    const Animator* animator = GetComponentInParent<Animator>();
    if (!animator)
        animator = GetComponentInChildren<Animator>();
    pose_ = animator ? TargetPose(*animator) : Pose::Idle;
    const float dt = Time::DeltaTime();
    phase_ += dt * 12.f;
    Look target = LookFor(pose_, phase_, bobHeight, animator);
    if (pose_ != Pose::Slide) {
        // A missing "SlideBlend" counts as 0 here but as 1 inside a slide state. With 0.4 while
        // running without a dash, the slide look leans -30 degrees, so the mix is 8 * 0.6 - 30 *
        // 0.4 = -7.2.
        const float slide = std::clamp(Param(animator, "SlideBlend", 0.f), 0.f, 1.f);
        if (slide > 0.01f)
            target = Mix(target, LookFor(Pose::Slide, phase_, bobHeight, animator), slide);
    }
    // The exponential makes easing independent of frame rate: after blendTime seconds about 95% of
    // the gap is closed (1 - e^-3). A blendTime of zero or less snaps at once.
    const float t = blendTime > 0.f ? 1.f - std::exp(-dt * 3.f / blendTime) : 1.f;
    look_ = Mix(look_, target, t);
    // The offset runs along the parent's axes, while the lean is applied within the rest
    // orientation.
    transform().SetLocalPosition(restPosition_ + look_.offset);
    transform().SetLocalRotation(restRotation_ * Quaternion::Euler(look_.euler));
}

void AvatarPoser::Register(TypeRegistry& r) {
    r.Component<AvatarPoser>("AvatarPoser")
        .Field("bobHeight", &AvatarPoser::bobHeight)
        .Field("blendTime", &AvatarPoser::blendTime);
}

} // namespace engine
