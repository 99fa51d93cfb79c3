#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class TypeRegistry;

// Clips everything below it to the graphic on its object. Shapes are clipped by the graphic's
// rectangle; `showMaskGraphic` false hides the graphic itself but keeps the clipping.
class Mask final : public Behaviour {
public:
    Mask() = default;

    // Whether the mask's own graphic is drawn.
    bool showMaskGraphic = true;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
