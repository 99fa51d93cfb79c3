#pragma once

namespace engine {

// How a Gradient fills the space between its keys.
enum class GradientMode {
    Blend, // linear blend between the two neighbouring keys
    Fixed, // the colour of the next key (at or after the time), no blending
};

} // namespace engine
