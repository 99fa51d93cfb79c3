#pragma once

namespace engine {

// Angular limits of a hinge, in degrees.
struct JointLimits {
    float min = 0.f; // lowest angle
    float max = 0.f; // highest angle
};

} // namespace engine
