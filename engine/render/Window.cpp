/*
 * Opens an SDL window with an OpenGL context, passes its events to the engine and the listeners,
 * and presents frames. Open goes through SDL start-up, window, context and function binding in
 * that order, since each step needs the one before; a failure sets `error` and returns null.
 * On-screen windows also get a pacer, which Present asks after each swap how long to sleep.
 */
#include "engine/render/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"
#include "engine/render/FramePacer.h"
#include "engine/render/detail/GlFunctions.h"
#include "engine/render/detail/LoadedModules.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {

// Loaded already wherever a window exists.
const SdlLibrary& Sdl() {
    std::string error;
    return *SdlLibrary::Load(error);
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::string loadError;
    const SdlLibrary* sdl = SdlLibrary::Load(loadError);
    if (!sdl) {
        error = "SDL video init failed: " + loadError;
        return nullptr;
    }
    // SDL picks its video driver during init, so the hint has to come first; a driver named in the
    // environment is left in charge.
    if (options.offscreen && !std::getenv("SDL_VIDEODRIVER"))
        sdl->SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Taken before SDL init, so that driver libraries loaded by it or by the context creation
    // count as new below.
    const std::vector<std::string> modulesBefore = detail::LoadedModules();
    if (sdl->InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video init failed: ") + sdl->GetError();
        return nullptr;
    }
    // SDL wants these set before the window is created, as they shape its pixel format and its
    // context.
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = options.offscreen;
    w->window_ = sdl->CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("SDL window failed: ") + sdl->GetError();
        // The destructor quits the subsystem only when a window exists, so this path has to do it
        // here.
        sdl->QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = sdl->GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 context failed: ") + sdl->GetError();
        return nullptr; // the destructor closes the window
    }
    // The function lookup below asks the current context, so this must come before the binding.
    sdl->GL_MakeCurrent(w->window_, w->context_);
    // The driver SDL just loaded stays for the process's life, so the bound pointers stay valid.
    detail::KeepModulesLoadedSince(modulesBefore);
    std::string bindError;
    if (!detail::BindGlFunctions([sdl](const char* name) { return sdl->GL_GetProcAddress(name); },
                                 detail::boundGl, bindError)) {
        error = "OpenGL 3.3 context failed: " + bindError;
        return nullptr; // the destructor deletes the context and closes the window
    }
    if (!options.offscreen) {
        // SDL returns 0 on success, so this is true only when vsync was asked for and the driver
        // accepted it.
        const bool vsync = options.vsync && sdl->GL_SetSwapInterval(1) == 0;
        if (!vsync)
            sdl->GL_SetSwapInterval(0);
        SDL_DisplayMode mode{};
        const int display = sdl->GetWindowDisplayIndex(w->window_);
        // A rate of 0 stands for unknown, which is also the result when either display query
        // fails.
        const double refresh =
            display >= 0 && sdl->GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0.0;
        w->pacer_ = std::make_unique<FramePacer>(refresh, vsync);
    }
    return w;
}

// The context goes before the window it belongs to. Both tests matter for a half-opened window,
// which releases just what it got.
Window::~Window() {
    if (context_)
        Sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        Sdl().DestroyWindow(window_);
        Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

int Window::width() const {
    int w = 0, h = 0;
    Sdl().GL_GetDrawableSize(window_, &w, &h);
    // At least 1, so a zero drawable size cannot end up as a divisor in an aspect ratio.
    return w > 0 ? w : 1;
}

int Window::height() const {
    int w = 0, h = 0;
    Sdl().GL_GetDrawableSize(window_, &w, &h);
    return h > 0 ? h : 1;
}

void Window::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (Sdl().PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            engine.RequestQuit();
        else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!minimised_) {
                    minimised_ = true;
                    engine.SetPaused(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                // SHOWN can arrive without a minimise before it; the flag keeps it from resuming
                // an engine paused for another reason.
                if (minimised_) {
                    minimised_ = false;
                    engine.SetPaused(false);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                engine.SetFocused(false);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                engine.RequestQuit();
                break;
            default:
                break;
            }
        }
        // Copied: a listener may remove itself.
        auto listeners = listeners_;
        // A listener added during this loop first sees the next event, and one removed during it
        // still gets this one.
        for (auto& [id, fn] : listeners)
            fn(e);
    }
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    // Ids count up from 1 and a removed one is not handed out again.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Window::Present() {
    using Clock = std::chrono::steady_clock;
    const auto before = Clock::now();
    Sdl().GL_SwapWindow(window_);
    if (!pacer_)
        return;
    const auto after = Clock::now();
    const double now = std::chrono::duration<double>(after.time_since_epoch()).count();
    // The pacer gets the current time and how long the swap blocked, both in seconds, and returns
    // the seconds to sleep.
    const double wait = pacer_->AfterPresent(now, std::chrono::duration<double>(after - before).count());
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace engine
