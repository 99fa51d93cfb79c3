/*
 * Checks the slot range before indexing, so callers can pass an index straight from a serialised
 * field.
 */
#include "level/LevelMaterials.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Karvex {

std::shared_ptr<engine::Material> OwnMaterial(engine::Renderer* renderer, int index) {
    if (!renderer || index < 0 || index >= renderer->materialCount())
        return nullptr;
    return renderer->materials()[static_cast<size_t>(index)];
}

} // namespace Karvex
