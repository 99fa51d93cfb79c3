#pragma once

namespace engine {

// How the brain moves from one virtual camera to the next.
enum class BlendStyle {
    Cut,       // at once
    EaseInOut, // smooth start and end
    EaseIn,    // smooth start
    EaseOut,   // smooth end
    Linear,    // constant speed
};

} // namespace engine
