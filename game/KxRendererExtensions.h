#pragma once

#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
} // namespace engine

// The maker's helpers on renderers: colour and opacity of every material slot.
struct KxRendererExtensions {
    // Sets the main colour of every material of the renderer (its own copies).
    static void SetColor(engine::Renderer& renderer, const engine::Color& color);
    // The alpha of the first material's colour (1 without a material).
    static float GetOpacity(engine::Renderer& renderer);
    // Sets the alpha of every material's colour.
    static void SetOpacity(engine::Renderer& renderer, float alpha);
    // Puts `material` in every slot.
    static void ChangeAllMaterial(engine::Renderer& renderer,
                                  const std::shared_ptr<engine::Material>& material);
};
