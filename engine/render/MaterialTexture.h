#pragma once

#include "engine/math/Vector2.h"

#include <memory>

namespace engine {

class TypeRegistry;

class Texture2D;
class RenderTexture;

// A texture bound to a material property: an image or a render target, with its uv offset and scale.
struct MaterialTexture {
    std::shared_ptr<Texture2D> texture;           // image from content or code
    std::shared_ptr<RenderTexture> renderTexture; // or a camera's target
    Vector2 offset{0.f, 0.f};                     // uv offset
    Vector2 scale{1.f, 1.f};                      // uv tiling

    // True when neither an image nor a render target is bound.
    bool empty() const { return !texture && !renderTexture; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
