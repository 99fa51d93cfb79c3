#pragma once

#include "engine/core/Event.h"
#include "engine/render/PostProcessValues.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldUiDraw.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Light;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Outline;
class ParticleSystem;
class PostProcessVolume;
class Renderer;
class RenderTexture;
class Texture2D;
struct MaterialTexture;
struct Matrix4x4;
} // namespace engine

namespace engine::detail {

// Everything one frame draws.
struct FrameData {
    int width = 1; // frame size in pixels
    int height = 1;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particles;
    std::vector<Outline*> outlines;
    std::vector<PostProcessVolume*> volumes;
    const RenderSettings* settings = nullptr;
    std::shared_ptr<Material> defaultMaterial;
    std::function<std::vector<Renderer*>()> renderers; // re-read after each begin notification
    Event<Camera&>* beginCamera = nullptr;
    Event<Camera&>* endCamera = nullptr;
    std::function<void(int, int)> ui;
    WorldUiHook worldUi; // each camera's world-space UI, drawn in its transparent pass
};

// The OpenGL 3.3 side: shaders, GPU copies of meshes and textures, frame targets and passes.
// Needs a current context for its whole life.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (with `error`) when the shaders do not build.
    bool Init(std::string& error);
    // Draws a frame into the final target.
    void Render(const FrameData& frame);
    // Copies the final target to the window's framebuffer.
    void BlitToDefault(int windowWidth, int windowHeight);
    // The final target as RGBA, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::detail
