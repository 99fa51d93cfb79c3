/*
 * Reads the screen size from the current engine's render system, falling back to fixed defaults
 * when no engine exists.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

int Screen::width() {
    Engine* e = Engine::Current();
    return e ? RenderSystem::Of(*e).screenWidth() : kDefaultWidth;
}

int Screen::height() {
    Engine* e = Engine::Current();
    return e ? RenderSystem::Of(*e).screenHeight() : kDefaultHeight;
}

} // namespace engine
