/*
 * Holds a joint's swing axis together with its twist and swing limits. Each setter stores its
 * value as given, without checking it, and marks the joint dirty.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/assets/Reflection.h"

namespace engine {

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    swingAxis_ = axis;
    MarkJointDirty();
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    lowTwist_ = limit;
    MarkJointDirty();
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    highTwist_ = limit;
    MarkJointDirty();
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    swing1_ = limit;
    MarkJointDirty();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    swing2_ = limit;
    MarkJointDirty();
}

void CharacterJoint::Register(TypeRegistry& r) {
    // Properties are bound to the setters rather than the fields, so a value written through them
    // also marks the joint dirty. The names are the serialised keys, so renaming one affects saved
    // data.
    r.Component<CharacterJoint>("CharacterJoint")
        .Base<Joint>()
        .Property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::SetSwingAxis)
        .Property("lowTwistLimit", &CharacterJoint::lowTwistLimit, &CharacterJoint::SetLowTwistLimit)
        .Property("highTwistLimit", &CharacterJoint::highTwistLimit, &CharacterJoint::SetHighTwistLimit)
        .Property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::SetSwing1Limit)
        .Property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::SetSwing2Limit);
}

} // namespace engine
