#include "engine/physics/HingeJoint.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    MarkJointDirty();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    MarkJointDirty();
}

} // namespace engine
