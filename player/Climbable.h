#pragma once

#include "engine/core/Script.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Marks an object that characters and bots may climb (ClimbBehaviour).
class Climbable : public engine::Script {
public:
    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
