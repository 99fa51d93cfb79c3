#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Registers the SDK's windows, the rating popup and their settings asset so templates can name them.
void RegisterSdkUiTypes(engine::TypeRegistry& registry);

} // namespace Karvex::Corevane
