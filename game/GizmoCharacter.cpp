/*
 * Recolours the preview character, either on the material its body already has or after handing
 * every listed renderer a fresh copy of a given one.
 */
#include "game/GizmoCharacter.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Karvex {

void GizmoCharacter::SetColor(const engine::Color& color) {
    if (!_mesh)
        return;
    if (std::shared_ptr<engine::Material> m = _mesh->material())
        m->SetColor(color);
}

// Copies go in before the colour, which would otherwise land on a material about to be replaced.
// One copy per renderer keeps the tint off the source material and the other parts.
void GizmoCharacter::SetColor(const engine::Color& color, const std::shared_ptr<engine::Material>& material) {
    if (material)
        for (auto& renderer : _meshes)
            if (renderer)
                renderer->SetMaterial(std::make_shared<engine::Material>(*material));
    SetColor(color);
}

void GizmoCharacter::Register(engine::TypeRegistry& r) {
    r.Component<GizmoCharacter>("GizmoCharacter")
        .Field("_mesh", &GizmoCharacter::_mesh)
        .Field("_meshes", &GizmoCharacter::_meshes);
}

} // namespace Karvex
