#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;
class FramePacer;

// How a window is opened.
struct WindowOptions {
    int width = 390;            // drawable width in pixels
    int height = 845;           // drawable height (9:19.5 portrait by default)
    bool offscreen = false;     // no display: SDL's offscreen driver (EGL), nothing shown
    bool vsync = true;          // wait for the display's refresh on present
    bool resizable = true;      // the user may resize it
    std::string title = "Riot"; // title bar text
};

// The SDL2 window with its OpenGL 3.3 core context. Turns minimise, focus and close into the
// engine's pause, focus and quit; other modules (input) listen to the events it pumps.
class Window {
public:
    // Opens a window; null with `error` set when SDL or the GL context fails.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable width in pixels.
    int width() const;
    // Drawable height in pixels.
    int height() const;
    // True for an offscreen (headless) window.
    bool offscreen() const { return offscreen_; }
    // Handles pending events: pause on minimise, focus changes, quit on close; listeners see each.
    void PumpEvents(Engine& engine);
    // Adds a listener of every SDL event pumped (input, UI); returns its id.
    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    // Removes a listener.
    void RemoveEventListener(int id);
    // Shows the frame drawn into the default framebuffer; without vsync in effect, waits so that
    // frames come at most at the display's refresh rate (60 when unknown).
    void Present();
    // The SDL window (for the UI back end).
    SDL_Window* handle() const { return window_; }
    // The GL context (for the UI back end).
    void* glContext() const { return context_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool minimised_ = false;
    std::unique_ptr<FramePacer> pacer_; // null for offscreen windows, which are never capped
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners_;
};

} // namespace engine
