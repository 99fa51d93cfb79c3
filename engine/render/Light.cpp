/*
 * Registers a light with the current engine's render system when it is enabled, and declares its
 * serialised settings. Without a current engine, enabling it registers nothing.
 */
#include "engine/render/Light.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

void Light::Register(TypeRegistry& r) {
    r.Component<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask);
}

} // namespace engine
