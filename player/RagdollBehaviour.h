#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Karvex {

// The death ragdoll of a character or bot: it takes the body's pose, goes limp, is thrown away
// from whatever killed it, and the animated body is hidden.
//
// Rules:
// - Body and ragdoll have a bone tree rooted at `hipsName` with the same child order
//   (engine::AvatarBuilder's rig); ragdoll children tagged "Finish" (its visible limbs and
//   extras) are skipped when the pose is copied.
// - The ragdoll's bodies are kinematic without gravity and its colliders disabled until enabled.
class RagdollBehaviour : public KXBehaviour {
public:
    // Horizontal and upward impulses of a throw.
    static constexpr float FORCE = 100.f;
    static constexpr float FORCE_UP = 55.f;

    // Lighten the ragdoll's colours when it takes over.
    bool changeColor = false;
    // Root bone of body and ragdoll.
    std::string hipsName = "mixamorig:Hips";
    // The ragdoll hierarchy, hidden until used.
    engine::Ref<engine::GameObject> ragdoll;
    // The animated body hidden when the ragdoll takes over.
    engine::Ref<engine::GameObject> toDeactivate;
    // The alternate avatar's pair (never active).
    engine::Ref<engine::GameObject> ragdoll_RG;
    engine::Ref<engine::GameObject> toDeactivate_RG;

    // Shows the ragdoll in the body's pose; with `enable` it goes limp (bodies dynamic, colliders
    // on), else it stays kinematic without colliders. With `applyForce` the hips are thrown away
    // from `target` (backwards from the facing without one); negative multipliers count as 0.
    void EnableRagdoll(bool enable, engine::Transform* target, bool applyForce, float forceMultiplier,
                       float upwardForceMultiplier);
    // Stops every ragdoll body, inactive ones included: no velocity, kinematic, no gravity.
    void FreezeRagdoll();
    // Hides the ragdoll.
    void Reset();
    // The ragdoll's hips (none without a ragdoll or such a bone).
    engine::Transform* hips() const;
    // The impulse a throw gives the hips of a unit at `self` facing `forward` (target may be none).
    static engine::Vector3 ThrowImpulse(const engine::Vector3& self, const engine::Vector3& forward,
                                        const engine::Transform* target, float forceMultiplier,
                                        float upwardForceMultiplier);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Transform* BodyHips() const;
};

} // namespace Karvex
