#pragma once

namespace engine {

class TypeRegistry;

// Registers the input enums (touch phase, gesture state, key codes) for documents and data assets.
void RegisterInputTypes(TypeRegistry& registry);

} // namespace engine
