#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"

namespace engine {

class TypeRegistry;

// A joint that lets the body turn about one axis only, optionally within limits.
class HingeJoint : public Joint {
public:
    HingeJoint() = default;

    // Whether the angle is limited.
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    // The angle range in degrees, relative to the pose when the joint first acted.
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    bool useLimits_ = false;
    JointLimits limits_;
};

} // namespace engine
