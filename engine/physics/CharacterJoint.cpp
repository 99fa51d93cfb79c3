#include "engine/physics/CharacterJoint.h"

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

} // namespace engine
