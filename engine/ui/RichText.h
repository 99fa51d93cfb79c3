#pragma once

#include "engine/ui/TextBase.h"

namespace engine {

class TypeRegistry;

// The rich text element (the second text kind): tags and entities are read unless turned off.
class RichText final : public TextBase {
public:
    RichText() { richText_ = true; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
