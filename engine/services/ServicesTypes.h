#pragma once

namespace engine {

class TypeRegistry;

// Registers the services' enums so documents can name them.
void RegisterServicesTypes(TypeRegistry& registry);

} // namespace engine
