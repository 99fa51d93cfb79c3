#pragma once

namespace engine {

// How a rotation tween reaches its Euler angles.
enum class RotateMode {
    Fast,          // shortest way (quaternion path); a turn of exactly 180 degrees goes the positive way
    FastBeyond360, // Euler angles interpolated as numbers, so 0 -> 720 spins twice
    WorldAxisAdd,  // adds the angles about the world axes to the starting rotation
    LocalAxisAdd,  // adds the angles about the object's own axes to the starting rotation
};

} // namespace engine
