#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A joint that holds the body at its pose relative to the connected body.
class FixedJoint : public Joint {
public:
    FixedJoint() = default;
    FixedJoint(const FixedJoint&) = default;
};

} // namespace engine
