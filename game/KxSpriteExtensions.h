#pragma once

#include <memory>

namespace engine {
class Sprite;
}

// The maker's helpers on sprites.
struct KxSpriteExtensions {
    // A new sprite over a copy of the texture, covering all of it, pivot at the centre; none
    // when the sprite has no texture.
    static std::shared_ptr<engine::Sprite> Duplicate(const engine::Sprite& sprite);
};
