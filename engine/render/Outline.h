#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class TypeRegistry;

// Draws a coloured silhouette around every mesh renderer of its object and children, `width`
// pixels wide, while enabled.
class Outline final : public Behaviour {
public:
    Outline() = default;

    // Outline colour.
    Color color = Color::White();
    // Outline width in pixels.
    float width = 2.f;

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
