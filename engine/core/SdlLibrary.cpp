/*
 * Opens SDL2 at run time and fills a table of function pointers from it. The first Load runs
 * LoadOnce, which opens the library, looks up each symbol and gathers the names it could not find.
 * The outcome, good or bad, is kept in a static, so later calls return the same table or the same
 * error without trying again.
 */
#include "engine/core/SdlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The library's run-time name (its soname), as a program linked against SDL2 would load it.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

// Leaves `out` null and adds the name to `missing` when the lookup fails; two failures read
// "SDL_A, SDL_B". F comes from the field, whose type is taken from SDL's own declaration, so the
// cast matches the header's signature.
template <class F> bool Bind(void* handle, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out)
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    return out != nullptr;
}

struct Loaded {
    SdlLibrary functions;
    std::string error;
    bool ok = false;
};

Loaded LoadOnce() {
    Loaded l;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // SDL's symbols from serving libraries loaded afterwards.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown error");
        return l;
    }
    SdlLibrary& f = l.functions;
    std::string missing;
    // Results are ignored on purpose: going through the whole list lets one error name all the
    // absent functions.
    Bind(handle, "SDL_GetError", f.GetError, missing);
    Bind(handle, "SDL_SetHint", f.SetHint, missing);
    Bind(handle, "SDL_InitSubSystem", f.InitSubSystem, missing);
    Bind(handle, "SDL_QuitSubSystem", f.QuitSubSystem, missing);
    Bind(handle, "SDL_OpenAudioDevice", f.OpenAudioDevice, missing);
    Bind(handle, "SDL_PauseAudioDevice", f.PauseAudioDevice, missing);
    Bind(handle, "SDL_CloseAudioDevice", f.CloseAudioDevice, missing);
    Bind(handle, "SDL_CreateWindow", f.CreateWindow, missing);
    Bind(handle, "SDL_DestroyWindow", f.DestroyWindow, missing);
    Bind(handle, "SDL_GetWindowSize", f.GetWindowSize, missing);
    Bind(handle, "SDL_GetWindowDisplayIndex", f.GetWindowDisplayIndex, missing);
    Bind(handle, "SDL_GetCurrentDisplayMode", f.GetCurrentDisplayMode, missing);
    Bind(handle, "SDL_PollEvent", f.PollEvent, missing);
    Bind(handle, "SDL_GL_SetAttribute", f.GL_SetAttribute, missing);
    Bind(handle, "SDL_GL_CreateContext", f.GL_CreateContext, missing);
    Bind(handle, "SDL_GL_DeleteContext", f.GL_DeleteContext, missing);
    Bind(handle, "SDL_GL_MakeCurrent", f.GL_MakeCurrent, missing);
    Bind(handle, "SDL_GL_SetSwapInterval", f.GL_SetSwapInterval, missing);
    Bind(handle, "SDL_GL_SwapWindow", f.GL_SwapWindow, missing);
    Bind(handle, "SDL_GL_GetDrawableSize", f.GL_GetDrawableSize, missing);
    Bind(handle, "SDL_GL_GetProcAddress", f.GL_GetProcAddress, missing);
    if (!missing.empty()) {
        // Too old a library: keep it loaded (SDL may have started threads) but use none of it.
        l.error = std::string(kSoname) + " lacks " + missing;
        return l;
    }
    l.ok = true;
    return l;
}

} // namespace

// `error` is written on failure and left alone on success. The handle is never closed, so the
// pointers in the table stay usable.
const SdlLibrary* SdlLibrary::Load(std::string& error) {
    static const Loaded loaded = LoadOnce();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace engine
