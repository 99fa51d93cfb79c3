#pragma once

namespace engine {

// How a material blends: written over what is behind it, or alpha-blended after the opaque pass.
enum class MaterialRenderMode { Opaque, Transparent };

} // namespace engine
