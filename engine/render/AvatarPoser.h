#pragma once

#include "engine/core/Script.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class TypeRegistry;

// Poses an avatar's model from the animator above it, so a viewer can tell what a character
// does: a running bob, raised while jumping, leaning into a climb, tipped over while falling.
// States are recognised by name ("Run", "Jump", "Climb", "Fall" anywhere in the name).
class AvatarPoser final : public Script {
public:
    AvatarPoser() = default;

    // Height of the running bob in metres.
    float bobHeight = 0.08f;

    // The pose a state name asks for.
    enum class Pose { Idle, Run, Jump, Climb, Fall };
    // The pose of state `name` (case-insensitive match of the words above).
    static Pose PoseFor(std::string_view name);
    // The pose applied last frame.
    Pose pose() const { return pose_; }

    void Awake() override;
    void LateUpdate() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 restPosition_;
    Quaternion restRotation_ = Quaternion::Identity();
    float phase_ = 0.f;
    Pose pose_ = Pose::Idle;
};

} // namespace engine
