#pragma once

namespace engine {

// Shadows a light casts.
enum class LightShadows { None, Hard, Soft };

} // namespace engine
