#pragma once

namespace engine {

class TypeRegistry;

// Registers the UI components and their serialised fields, so scenes and templates can name them.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace engine
