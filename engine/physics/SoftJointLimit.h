#pragma once

namespace engine {

// One angular limit of a character joint, in degrees.
struct SoftJointLimit {
    float limit = 0.f; // the limit angle
};

} // namespace engine
