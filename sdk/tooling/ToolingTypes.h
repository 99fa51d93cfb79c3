#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Registers the SDK's editor-side components so templates can name them.
void RegisterToolingTypes(engine::TypeRegistry& registry);

} // namespace Karvex::Corevane
