#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Registers the ads, analytics, attribution and notification managers and the service settings
// asset, so the "KXManager" template can name them.
void RegisterMarketingTypes(engine::TypeRegistry& registry);

} // namespace Karvex::Corevane
