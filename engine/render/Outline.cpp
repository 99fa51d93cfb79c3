#include "engine/render/Outline.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Outline::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

} // namespace engine
