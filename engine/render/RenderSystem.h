#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderOptions.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldUiDraw.h"
#include "engine/render/detail/ComponentList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Engine;
class Light;
class Material;
class Mesh;
class Outline;
class ParticleSystem;
class PostProcessVolume;
class Renderer;
class Window;
namespace detail {
class GlRenderer;
}

// Keeps what is drawn and draws it after LateUpdate: moves particles and trails, updates the
// renderers' on-screen flags for every camera (also headless), then, when there is a window or
// a screenshot is asked, draws each camera by depth, the outlines, the transparent pass (with the
// world-space UI), the post-processing pass and the UI hook. Components register themselves when enabled.
class RenderSystem final : public EngineSystem {
public:
    // Draws the UI over the 3D frame: called with the frame's width and height in pixels, with
    // the GL context current and the final framebuffer bound.
    using UiDrawHook = std::function<void(int width, int height)>;

    explicit RenderSystem(RenderOptions options = {});
    ~RenderSystem() override;

    // The render system of `engine`, added headless on first use.
    static RenderSystem& Of(Engine& engine);
    // Sets up `engine`'s render system with `options` (opening the window when not headless).
    // False (logged) when a window was asked and could not open; the system then runs headless.
    static bool Create(Engine& engine, const RenderOptions& options, RenderSystem** out = nullptr);

    // Opens the window (or offscreen context) now; false with the reason logged.
    bool OpenWindow(bool offscreen);
    // The window, or null when headless.
    Window* window() const { return window_.get(); }

    // Screen width in pixels: the window's, or the virtual size when headless.
    int screenWidth() const;
    // Screen height in pixels.
    int screenHeight() const;
    // The size reported headless (and used for screenshots without a window).
    void SetVirtualScreenSize(int width, int height);

    // Scene-wide look and quality switches.
    RenderSettings& settings() { return settings_; }

    // Registration (components call these when enabled; duplicates are ignored).
    void Register(Renderer* r);
    void Register(Camera* c);
    void Register(Light* l);
    void Register(ParticleSystem* p);
    void Register(PostProcessVolume* v);
    void Register(Outline* o);

    // Enabled cameras on active objects, in registration order.
    std::vector<Camera*> Cameras() const;
    // Enabled renderers on active objects.
    std::vector<Renderer*> Renderers() const;
    // Enabled volumes on active objects.
    std::vector<PostProcessVolume*> Volumes() const;

    // The engine's shared mesh of a primitive.
    std::shared_ptr<Mesh> SharedPrimitive(PrimitiveType type);
    // The white standard material new primitives get.
    std::shared_ptr<Material> DefaultMaterial();

    // Raised before and after each camera draws (the camera drawing).
    Event<Camera&> beginCameraRendering;
    Event<Camera&> endCameraRendering;

    // Installs the UI drawing (null removes it).
    void SetUiDrawHook(UiDrawHook hook) { uiHook_ = std::move(hook); }
    // Installs what gives each camera's 3D pass its world-space UI (null removes it).
    void SetWorldUiHook(WorldUiHook hook) { worldUiHook_ = std::move(hook); }

    // Draws the current state now into the frame (opening an offscreen context when needed).
    bool RenderFrame();
    // Draws the current state and writes it as a PNG to `path` (empty: the options' path).
    bool SaveScreenshot(const std::string& path = {});
    // The last drawn frame as RGBA rows, top row first; false when nothing was drawn.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    void PreUpdate() override;
    void PostLateUpdate() override;
    void Shutdown() override;

private:
    void Simulate(float dt);
    void UpdateVisibility();
    bool anyVisible_ = false; // whether the last visibility pass had a camera to see through

    RenderOptions options_;
    RenderSettings settings_;
    int virtualWidth_;
    int virtualHeight_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<detail::GlRenderer> gl_;
    bool windowFailed_ = false;
    detail::ComponentList<Renderer> renderers_;
    detail::ComponentList<Camera> cameras_;
    detail::ComponentList<Light> lights_;
    detail::ComponentList<ParticleSystem> particles_;
    detail::ComponentList<PostProcessVolume> volumes_;
    detail::ComponentList<Outline> outlines_;
    std::array<std::shared_ptr<Mesh>, 7> primitives_;
    std::shared_ptr<Material> defaultMaterial_;
    UiDrawHook uiHook_;
    WorldUiHook worldUiHook_;
};

} // namespace engine
