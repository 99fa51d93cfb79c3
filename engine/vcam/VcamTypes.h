#pragma once

namespace engine {

class TypeRegistry;

// Registers the virtual-camera components, their records and enums for scenes and templates.
void RegisterVcamTypes(TypeRegistry& registry);

} // namespace engine
