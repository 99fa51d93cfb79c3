#pragma once

#include "engine/core/Script.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// A marker component with no behaviour (content places it on path objects).
class DrawPath : public engine::Script {
public:
    // Declares the (empty) type.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
