/*
 * Carries window sizes and SDL events over to the input system and the UI screen. Sizes are
 * applied once on connecting and again from the event listener after a size change.
 */
#include "app/WindowBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/SdlLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiScreen.h"

#include <SDL2/SDL.h>

#include <string>

namespace app {

namespace {

void ApplySizes(engine::InputSystem& input, const engine::Window& window) {
    int w = 0, h = 0;
    std::string error;
    if (const engine::SdlLibrary* sdl = engine::SdlLibrary::Load(error)) // loaded with the window
        sdl->GetWindowSize(window.handle(), &w, &h);
    // Both stay 0 if the library did not load; the input system then keeps the window size it had.
    if (w > 0 && h > 0)
        input.SetWindowSize(w, h);
    input.SetScreenSize(window.width(), window.height());
    engine::UiScreen::SetSize(static_cast<float>(window.width()), static_cast<float>(window.height()));
}

} // namespace

void ConnectWindow(engine::Engine& engine, engine::Window& window) {
    engine::InputSystem& input = engine::InputSystem::Of(engine);
    ApplySizes(input, window);
    // The listener holds references, so the input system and the window must outlive its last
    // call.
    window.AddEventListener([&input, &window](const SDL_Event& e) {
        input.HandleSdlEvent(e);
        // After the input's own guess from the window units: the exact drawable size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            ApplySizes(input, window);
    });
}

} // namespace app
