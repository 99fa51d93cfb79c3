#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Holder for the manager's editor-side tools; carries nothing at run time.
class KXManagerEditor final : public engine::Component {
public:
    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
