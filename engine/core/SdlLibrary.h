#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// The SDL2 functions the engine calls, bound on first use instead of linked: a headless run never
// loads SDL2, nor the fifty-odd sound, X11 and Wayland libraries it brings along, so start-up does
// not pay for them. Loaded once and kept for the life of the process. Main thread only.
struct SdlLibrary {
    // The library, loaded now if need be; nullptr when it cannot be (`error` then says why).
    static const SdlLibrary* Load(std::string& error);

    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&::SDL_GetWindowDisplayIndex) GetWindowDisplayIndex = nullptr;
    decltype(&::SDL_GetCurrentDisplayMode) GetCurrentDisplayMode = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
    decltype(&::SDL_GL_CreateContext) GL_CreateContext = nullptr;
    decltype(&::SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
    decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent = nullptr;
    decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
    decltype(&::SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
    decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
    decltype(&::SDL_GL_GetProcAddress) GL_GetProcAddress = nullptr;
};

} // namespace engine
