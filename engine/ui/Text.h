#pragma once

#include "engine/ui/TextBase.h"

namespace engine {

class TypeRegistry;

// The plain text element (the first text kind). Rich text is off unless turned on.
class Text final : public TextBase {
public:
    Text() = default;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
