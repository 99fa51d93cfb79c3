#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Registers the level elements: finish spots and end line, obstacles and pads, cannons, cars, props.
void RegisterLevelTypes(engine::TypeRegistry& registry);

} // namespace Karvex
