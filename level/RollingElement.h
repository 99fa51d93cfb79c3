#pragma once

#include "engine/core/Script.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// A spawned rolling piece: removes itself when it falls into an "ObstacleFall" pit.
class RollingElement : public engine::Script {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
