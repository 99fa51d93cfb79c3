#pragma once

#include <memory>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace Karvex {

// The renderer's own copy of material slot `index`; null without a renderer or such a slot.
std::shared_ptr<engine::Material> OwnMaterial(engine::Renderer* renderer, int index);

} // namespace Karvex
