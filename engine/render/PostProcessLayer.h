#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class TypeRegistry;

// On a camera's object: turns post-processing on for that camera, from the volumes on `volumeLayer`.
class PostProcessLayer final : public Behaviour {
public:
    PostProcessLayer() = default;

    // Layers whose volumes apply (bit per layer; -1 all).
    int volumeLayer = -1;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
