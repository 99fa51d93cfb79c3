#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/LightShadows.h"
#include "engine/render/LightType.h"

namespace engine {

class TypeRegistry;

// A light. The brightest enabled directional light lights the scene along its forward.
class Light final : public Behaviour {
public:
    Light() = default;

    // Kind of light.
    LightType type = LightType::Directional;
    // Light colour.
    Color color = Color::White();
    // Brightness multiplier.
    float intensity = 1.f;
    // Shadows it casts (drawn only while the global switch allows them).
    LightShadows shadows = LightShadows::None;
    // Shadow darkness (0..1).
    float shadowStrength = 1.f;
    // Layers it lights.
    int cullingMask = -1;

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
