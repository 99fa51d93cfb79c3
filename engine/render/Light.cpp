#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

} // namespace engine
