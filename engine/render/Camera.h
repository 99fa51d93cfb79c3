#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/ui/UiCamera.h"

#include <memory>
#include <vector>

namespace engine {

class TypeRegistry;

class RenderTexture;

// A perspective (or orthographic) view of the world, drawn into its viewport of the screen or into
// a render texture. Screen points are pixels from the bottom-left corner; viewport points run from
// (0, 0) to (1, 1) over the camera's rect; z is the distance along the camera's forward.
class Camera final : public UiCamera {
public:
    Camera() = default;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, by depth.
    static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees.
    float fieldOfView = 60.f;
    // Near clip distance.
    float nearClipPlane = 0.3f;
    // Far clip distance.
    float farClipPlane = 1000.f;
    // True for an orthographic projection.
    bool orthographic = false;
    // Half the view height in world units (orthographic).
    float orthographicSize = 5.f;
    // Viewport on the target, normalised (0..1).
    Rect rect{0.f, 0.f, 1.f, 1.f};
    // What is cleared before drawing.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Clear colour.
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.f};
    // Layers drawn (bit per layer; -1 all).
    int cullingMask = -1;
    // Draw order: lower depth draws first.
    float depth = -1.f;
    // Occlusion culling switch (kept for content; the renderer culls by frustum only).
    bool useOcclusionCulling = true;
    // Pipeline setting: whether post-processing runs for this camera.
    bool renderPostProcessing = true;
    // Pipeline setting: whether shadows are drawn for this camera.
    bool renderShadows = true;
    // Draws into this texture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    Matrix4x4 projectionMatrix() const override;
    Rect pixelRect() const override;
    // Viewport width in pixels.
    int pixelWidth() const;
    // Viewport height in pixels.
    int pixelHeight() const;
    // Width over height of the viewport.
    float aspect() const;
    // Projection times view.
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // World point to viewport point (z = distance along forward).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // Viewport point (z = distance along forward) to world point.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Ray from the near plane through a viewport point.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    // Ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const {
        return UiCamera::ScreenPointToRay({screen.x, screen.y});
    }
    using UiCamera::ScreenPointToRay;
    // Screen point to viewport point.
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // Viewport point to screen point.
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // Copies every setting of `other`, its transform pose and its layer (as the engine's CopyFrom does).
    void CopyFrom(const Camera& other);

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    // Size of what the camera draws into: its texture or the screen.
    Vector2 TargetSize() const;
};

} // namespace engine
