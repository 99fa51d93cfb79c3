#pragma once

namespace engine {

// Kind of light. The renderer lights with directional lights; others are kept for content.
enum class LightType { Directional, Point, Spot };

} // namespace engine
