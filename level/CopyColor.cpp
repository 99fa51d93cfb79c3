/*
 * Copies one colour, once at start, from a chosen material slot of another renderer to the
 * renderer on this object.
 */
#include "level/CopyColor.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Karvex {

void CopyColor::Start() {
    auto* own = GetComponent<engine::Renderer>();
    // The slot must lie in 0 to materialCount() - 1; anything else leaves the colour unchanged
    // instead of reading outside the list.
    if (!own || !toCopy || indexMaterial < 0 || indexMaterial >= toCopy->materialCount())
        return;
    const auto& source = toCopy->sharedMaterials()[static_cast<size_t>(indexMaterial)];
    if (auto material = own->material(); material && source)
        material->SetColor(source->color());
}

void CopyColor::Register(engine::TypeRegistry& r) {
    r.Component<CopyColor>("CopyColor")
        .Field("indexMaterial", &CopyColor::indexMaterial)
        .Field("toCopy", &CopyColor::toCopy);
}

} // namespace Karvex
