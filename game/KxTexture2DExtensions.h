#pragma once

#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Texture2D;
}

// The maker's helpers on textures.
struct KxTexture2DExtensions {
    // A new texture of the same size and pixels.
    static std::shared_ptr<engine::Texture2D> Duplicate(const engine::Texture2D& texture);
    // Every pixel equal to `color` (as 8-bit RGBA) becomes `replacement`.
    static void ReplaceColor(engine::Texture2D& texture, const engine::Color& color,
                             const engine::Color& replacement);
};
