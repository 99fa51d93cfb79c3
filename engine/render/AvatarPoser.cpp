#include "engine/render/AvatarPoser.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

AvatarPoser::Pose AvatarPoser::PoseFor(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("fall") != std::string::npos)
        return Pose::Fall;
    if (lower.find("climb") != std::string::npos)
        return Pose::Climb;
    if (lower.find("jump") != std::string::npos)
        return Pose::Jump;
    if (lower.find("run") != std::string::npos || lower.find("walk") != std::string::npos)
        return Pose::Run;
    return Pose::Idle;
}

void AvatarPoser::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void AvatarPoser::LateUpdate() {
    const Animator* animator = GetComponentInParent<Animator>();
    if (!animator)
        animator = GetComponentInChildren<Animator>();
    pose_ = Pose::Idle;
    if (animator) {
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.valid)
            pose_ = PoseFor(info.name);
    }
    phase_ += Time::DeltaTime() * 12.f;
    Vector3 offset;
    Vector3 euler;
    switch (pose_) {
    case Pose::Idle:
        break;
    case Pose::Run:
        offset.y = std::abs(std::sin(phase_)) * bobHeight;
        euler.x = 8.f;
        break;
    case Pose::Jump:
        offset.y = 0.15f;
        euler.x = -10.f;
        break;
    case Pose::Climb:
        offset.y = std::abs(std::sin(phase_ * 0.5f)) * bobHeight;
        euler.x = -25.f;
        break;
    case Pose::Fall:
        euler.x = 70.f;
        offset.y = 0.2f;
        break;
    }
    transform().SetLocalPosition(restPosition_ + offset);
    transform().SetLocalRotation(restRotation_ * Quaternion::Euler(euler));
}

void AvatarPoser::Register(TypeRegistry& r) {
    r.Component<AvatarPoser>("AvatarPoser").Field("bobHeight", &AvatarPoser::bobHeight);
}

} // namespace engine
