/*
 * Owns the render components registered with an engine, its window or offscreen context and the GL
 * renderer, and turns them into frames. Once the engine has updated, PostLateUpdate advances
 * particles and trails, refreshes visibility and, with an on-screen window, also draws, blits and
 * presents. RenderFrame gathers the component lists, settings and hooks into one FrameData for the
 * GL renderer and opens an offscreen context on demand, so SaveScreenshot works headless too.
 * window_ and gl_ are made and dropped together: after a successful OpenWindow both are set.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GlRenderer.h"

// Static: other modules may carry their own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>

namespace engine {

// The sizes are read from options_, not from the moved-from parameter, which relies on options_
// being declared before them in the class. A width or height of zero or less becomes 1. No window
// is opened here.
RenderSystem::RenderSystem(RenderOptions options)
    : options_(std::move(options)), virtualWidth_(std::max(options_.width, 1)),
      virtualHeight_(std::max(options_.height, 1)) {}

RenderSystem::~RenderSystem() {
    // GL objects go while their context still exists.
    gl_.reset();
    window_.reset();
}

RenderSystem& RenderSystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<RenderSystem>())
        return *existing;
    // The default options are headless, so this opens no window; the size is just the virtual one
    // until SetVirtualScreenSize changes it.
    RenderOptions headless;
    headless.width = 1248;
    headless.height = 2688;
    return *engine.AddSystem(std::make_unique<RenderSystem>(headless));
}

bool RenderSystem::Create(Engine& engine, const RenderOptions& options, RenderSystem** out) {
    RenderSystem* sys = engine.GetSystem<RenderSystem>();
    if (!sys)
        sys = engine.AddSystem(std::make_unique<RenderSystem>(options));
    else {
        // Of may have added a system already. It is reconfigured in place, so registered
        // components, settings and hooks survive.
        sys->options_ = options;
        sys->SetVirtualScreenSize(options.width, options.height);
    }
    // Filled before the window is tried, so the caller has the system even when this returns
    // false.
    if (out)
        *out = sys;
    return options.headless || sys->OpenWindow(false);
}

bool RenderSystem::OpenWindow(bool offscreen) {
    // The first context that opens is kept; later calls return here without looking at offscreen.
    if (window_)
        return true;
    // One failure is remembered for the system's lifetime, so repeated frame requests neither
    // retry nor log the error again.
    if (windowFailed_)
        return false;
    WindowOptions wo;
    wo.width = virtualWidth_;
    wo.height = virtualHeight_;
    wo.offscreen = offscreen;
    wo.vsync = options_.vsync;
    wo.title = options_.title;
    std::string error;
    window_ = Window::Open(wo, error);
    if (window_) {
        gl_ = std::make_unique<detail::GlRenderer>();
        // When Init fails, both objects are dropped, GL first as in the destructor. A null window_
        // then covers either failure below, with the reason in error.
        if (!gl_->Init(error)) {
            gl_.reset();
            window_.reset();
        }
    }
    if (!window_) {
        windowFailed_ = true;
        Log::Error("Rendering is off: " + error);
        return false;
    }
    return true;
}

int RenderSystem::screenWidth() const {
    // An offscreen window does not count as a screen: the virtual size is reported until an
    // on-screen window exists.
    return window_ && !window_->offscreen() ? window_->width() : virtualWidth_;
}

int RenderSystem::screenHeight() const {
    return window_ && !window_->offscreen() ? window_->height() : virtualHeight_;
}

void RenderSystem::SetVirtualScreenSize(int width, int height) {
    virtualWidth_ = std::max(width, 1);
    virtualHeight_ = std::max(height, 1);
}

void RenderSystem::Register(Renderer* r) {
    renderers_.Add(r);
}
void RenderSystem::Register(Camera* c) {
    cameras_.Add(c);
}
void RenderSystem::Register(Light* l) {
    lights_.Add(l);
}
void RenderSystem::Register(ParticleSystem* p) {
    particles_.Add(p);
}
void RenderSystem::Register(PostProcessVolume* v) {
    volumes_.Add(v);
}
void RenderSystem::Register(Outline* o) {
    outlines_.Add(o);
}

std::vector<Camera*> RenderSystem::Cameras() const {
    return cameras_.Peek();
}
std::vector<Renderer*> RenderSystem::Renderers() const {
    return renderers_.Peek();
}
std::vector<PostProcessVolume*> RenderSystem::Volumes() const {
    return volumes_.Peek();
}

std::shared_ptr<Mesh> RenderSystem::SharedPrimitive(PrimitiveType type) {
    // The enum value is the index, so the array needs a slot for each PrimitiveType: Sphere is 0
    // and Cone is 6, which fills its 7 entries. A new primitive needs a larger array.
    auto& slot = primitives_[static_cast<size_t>(type)];
    if (!slot)
        slot = PrimitiveMeshes::Build(type);
    return slot;
}

std::shared_ptr<Material> RenderSystem::DefaultMaterial() {
    if (!defaultMaterial_)
        defaultMaterial_ = std::make_shared<Material>("Standard", "Default-Material");
    return defaultMaterial_;
}

void RenderSystem::PreUpdate() {
    if (window_ && Engine::Current())
        window_->PumpEvents(*Engine::Current());
}

void RenderSystem::Simulate(float dt) {
    for (ParticleSystem* p : particles_.Live())
        p->Simulate(dt);
    // Trails have no list of their own; they register as renderers and are picked out here by
    // their dynamic type.
    for (Renderer* r : renderers_.Live())
        if (auto* t = dynamic_cast<TrailRenderer*>(r))
            t->Simulate(dt);
}

void RenderSystem::UpdateVisibility() {
    std::vector<std::pair<int, detail::Frustum>> frusta;
    // Each frustum is built once per pass, before the renderers are walked, and kept with its
    // camera's layer mask.
    for (Camera* c : cameras_.Live())
        frusta.emplace_back(c->cullingMask, detail::Frustum(c->viewProjectionMatrix()));
    // With no camera drawing nothing is seen: renderers are told once, then nothing is tested.
    if (frusta.empty() && !anyVisible_)
        return;
    anyVisible_ = !frusta.empty();
    for (Renderer* r : renderers_.Live()) {
        // The layer becomes one bit to match against the camera masks: layer 5 gives 32, so a mask
        // of 33 sees it and a mask of 1 does not. The & 31 keeps the shift within the 32 bits of
        // the mask.
        const int bit = 1 << (r->gameObject().layer() & 31);
        const Bounds b = r->bounds();
        bool seen = false;
        for (const auto& [mask, f] : frusta)
            if ((mask & bit) != 0 && f.Intersects(b)) {
                // One camera is enough, so the remaining frusta are skipped.
                seen = true;
                break;
            }
        // The callback may destroy or disable things; the handle list copes next frame.
        r->UpdateVisibility(seen);
    }
}

void RenderSystem::PostLateUpdate() {
    // Simulation comes first, so the visibility test and the drawing both work on the state it
    // leaves.
    Simulate(Time::DeltaTime());
    UpdateVisibility();
    // An offscreen context is not drawn every frame, only when RenderFrame or SaveScreenshot is
    // called.
    if (window_ && !window_->offscreen()) {
        RenderFrame();
        gl_->BlitToDefault(window_->width(), window_->height());
        window_->Present();
    }
}

bool RenderSystem::RenderFrame() {
    if (!window_ && !OpenWindow(true))
        return false;
    detail::FrameData frame;
    frame.width = screenWidth();
    frame.height = screenHeight();
    frame.cameras = cameras_.Live();
    frame.lights = lights_.Live();
    frame.particles = particles_.Live();
    frame.outlines = outlines_.Live();
    frame.volumes = volumes_.Live();
    frame.settings = &settings_;
    frame.defaultMaterial = DefaultMaterial();
    // The lists above are fetched once for the frame. Renderers go in as a function instead, so
    // each call returns the list as it stands at that moment. It captures this, as the pointers to
    // the settings and events do, so the frame must not outlive the system.
    frame.renderers = [this] { return renderers_.Peek(); };
    frame.beginCamera = &beginCameraRendering;
    frame.endCamera = &endCameraRendering;
    frame.ui = uiHook_;
    frame.worldUi = worldUiHook_;
    gl_->Render(frame);
    return true;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // gl_ is null until a context has opened, which gives false with the outputs untouched.
    return gl_ && gl_->ReadPixels(rgba, width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    const std::string target = path.empty() ? options_.screenshotPath : path;
    if (target.empty()) {
        Log::Error("Screenshot: no file name given");
        return false;
    }
    if (!RenderFrame())
        return false;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot: nothing was drawn");
        return false;
    }
    // Four bytes per pixel make the row stride w * 4, for example 1560 bytes at a width of 390.
    // PNG rows also run from the top, so no flip is needed.
    if (!stbi_write_png(target.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Screenshot: cannot write '" + target + "'");
        return false;
    }
    Log::Info("Screenshot written to " + target + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

void RenderSystem::Shutdown() {
    // Only the component lists are emptied; the window and GL objects stay until the destructor.
    renderers_.Clear();
    cameras_.Clear();
    lights_.Clear();
    particles_.Clear();
    volumes_.Clear();
    outlines_.Clear();
}

} // namespace engine
