#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/WorldUiDraw.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/render/ui/UiWorldDrawList.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Camera;
class Engine;

// Draws the UI over each rendered frame: the render system's UI hook collects the tree
// (UiTreeWalker), adds the overlays, and replays the commands through Dear ImGui draw lists and
// its OpenGL 3 back end. World-space canvases and labels go through the render system's world UI
// hook instead: per camera, as world-space triangles on the same glyph atlas, which the 3D pass
// draws with the depth test among the transparent geometry. Glyphs come from a font atlas rasterised at the
// heights the layout asked for; sprite textures are uploaded on use. ImGui is only the drawing layer here:
// pointer input reaches the UI through the engine's own event system, so its platform back end is not used.
// GPU state is made on the first drawn frame and released at shutdown, while the context lives.
class UiDrawer final : public EngineSystem {
public:
    // Extra drawing on top of the UI (the ad overlay), given the frame's size in pixels.
    using Overlay = std::function<void(UiDrawList& list, int width, int height)>;

    explicit UiDrawer(Engine& engine);
    ~UiDrawer() override;
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // The drawer of `engine`: added on first use and hooked into its render system.
    static UiDrawer& Install(Engine& engine);

    // Adds an overlay drawn after the UI tree each frame; returns its id.
    int AddOverlay(Overlay overlay);
    // Removes an overlay.
    void RemoveOverlay(int id);
    // What the last frame drew.
    const UiDrawList& lastFrame() const { return frame_; }

    // Collects and draws the UI into the bound framebuffer (the render system's hook).
    void Draw(int width, int height);
    // Fills `out` with the world-space UI `camera` sees, ready for its 3D pass (the world UI hook).
    void BuildWorld(Camera& camera, std::vector<WorldUiDraw>& out);

    void Shutdown() override;

private:
    struct Gpu;
    bool EnsureGpu();
    // Rebuilds the atlas and its texture after fonts were required.
    void RebuildFonts();

    Engine& engine_;
    UiDrawList frame_;
    std::vector<UiWorldDrawList> world_;
    std::unique_ptr<Gpu> gpu_;
    bool gpuFailed_ = false;
    int nextOverlay_ = 1;
    std::vector<std::pair<int, Overlay>> overlays_;
};

} // namespace engine
