#pragma once

namespace engine {

// The global shadows switch.
enum class ShadowQuality { Disable, HardOnly, All };

} // namespace engine
