#pragma once

namespace engine {

// How Rigidbody::AddForce and friends interpret their vector.
enum class ForceMode {
    Force,          // continuous force (N), applied over the next fixed step, mass-dependent
    Acceleration,   // continuous acceleration, applied over the next fixed step, mass-independent
    Impulse,        // instant impulse (N s), mass-dependent
    VelocityChange, // instant velocity change, mass-independent
};

} // namespace engine
