#pragma once

namespace engine {

class TypeRegistry;

// Registers the render components, materials and meshes (as data assets) with their fields.
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace engine
