#pragma once

namespace engine {

// How a 3D source fades with distance from the listener.
enum class AudioRolloffMode {
    // minDistance / distance beyond minDistance (natural fall-off).
    Logarithmic,
    // Full volume at minDistance, silent at maxDistance, straight in between.
    Linear,
    // The source's own curve of gain over distance / maxDistance.
    Custom,
};

} // namespace engine
