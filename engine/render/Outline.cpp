/*
 * Hands the outline to the current engine's render system when enabled, or does nothing without an
 * engine, and declares its two serialised fields.
 */
#include "engine/render/Outline.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Outline::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

void Outline::Register(TypeRegistry& r) {
    r.Component<Outline>("Outline").Field("color", &Outline::color).Field("width", &Outline::width);
}

} // namespace engine
