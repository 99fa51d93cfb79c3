/*
 * Stores the hinge's limit settings and passes each change on through MarkJointDirty, which acts
 * only while the joint has a proxy.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/assets/Reflection.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    MarkJointDirty();
}

// Replaces both bounds at once; limits() returns a copy, so editing that copy changes nothing
// until it is passed here.
void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    MarkJointDirty();
}

void HingeJoint::Register(TypeRegistry& r) {
    r.Component<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
        .Property("limits", &HingeJoint::limits, &HingeJoint::SetLimits);
}

} // namespace engine
