#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"
#include "engine/physics/SoftJointLimit.h"

namespace engine {

class TypeRegistry;

// A ball joint for ragdoll limbs: twist about `axis` between the low and high twist limits, swing
// about `swingAxis` within swing1 and about the third axis within swing2 (degrees; swings are
// capped at 89).
class CharacterJoint : public Joint {
public:
    CharacterJoint() = default;

    // Second axis in local space (swing 1 turns about it).
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& axis);
    // Lowest twist angle (default -20).
    SoftJointLimit lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    // Highest twist angle (default 70).
    SoftJointLimit highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    // Swing limit about the swing axis (default 40).
    SoftJointLimit swing1Limit() const { return swing1_; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    // Swing limit about the third axis (default 40).
    SoftJointLimit swing2Limit() const { return swing2_; }
    void SetSwing2Limit(const SoftJointLimit& limit);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 swingAxis_ = Vector3::Up();
    SoftJointLimit lowTwist_{-20.f};
    SoftJointLimit highTwist_{70.f};
    SoftJointLimit swing1_{40.f};
    SoftJointLimit swing2_{40.f};
};

} // namespace engine
