#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class TypeRegistry;

// Clips everything below it to its rectangle: drawing (the renderer scissors) and pointer hits.
class RectMask2D final : public Behaviour {
public:
    RectMask2D() = default;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
