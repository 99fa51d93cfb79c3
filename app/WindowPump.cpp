/*
 * Pumps the render system's window if both exist; without either, the frame goes on with no events
 * pumped.
 */
#include "app/WindowPump.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace app {

void WindowPump::PreUpdate() {
    if (auto* render = engine_.GetSystem<engine::RenderSystem>(); render && render->window())
        render->window()->PumpEvents(engine_);
}

} // namespace app
