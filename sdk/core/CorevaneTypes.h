#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Registers the SDK's components, records and data assets so the "KXManager" template and the
// configuration assets can name them.
void RegisterTypes(engine::TypeRegistry& registry);

} // namespace Karvex::Corevane
