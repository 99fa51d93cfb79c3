/*
 * Recolours a renderer or swaps its materials, skipping empty slots when colouring. Colour writes
 * go through materials(), while the opacity read and the swap use the shared list.
 */
#include "game/KxRendererExtensions.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <vector>

void KxRendererExtensions::SetColor(engine::Renderer& renderer, const engine::Color& color) {
    for (const auto& m : renderer.materials())
        if (m)
            m->SetColor(color);
}

float KxRendererExtensions::GetOpacity(engine::Renderer& renderer) {
    const auto& shared = renderer.sharedMaterials();
    return shared.empty() || !shared[0] ? 1.f : shared[0]->color().a;
}

void KxRendererExtensions::SetOpacity(engine::Renderer& renderer, float alpha) {
    for (const auto& m : renderer.materials())
        if (m) {
            // The colour is read back first so that each material keeps its own red, green and
            // blue.
            engine::Color c = m->color();
            c.a = alpha;
            m->SetColor(c);
        }
}

void KxRendererExtensions::ChangeAllMaterial(engine::Renderer& renderer,
                                             const std::shared_ptr<engine::Material>& material) {
    // The new list keeps the current slot count.
    renderer.SetSharedMaterials(
        std::vector<std::shared_ptr<engine::Material>>(renderer.sharedMaterials().size(), material));
}
