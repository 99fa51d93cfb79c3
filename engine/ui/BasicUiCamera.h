#pragma once

#include "engine/ui/UiCamera.h"

namespace engine {

class TypeRegistry;

// A perspective or orthographic camera over a fixed pixel viewport. Headless runs and tests use it
// until the render module provides the real camera.
class BasicUiCamera final : public UiCamera {
public:
    BasicUiCamera() = default;

    Matrix4x4 projectionMatrix() const override;
    Rect pixelRect() const override { return pixelRect_; }

    // Sets the viewport in screen pixels.
    void SetPixelRect(const Rect& r) { pixelRect_ = r; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    // True for an orthographic projection.
    bool orthographic = false;
    // Half the view height in world units (orthographic).
    float orthographicSize = 5.f;
    // Near clip distance.
    float nearClipPlane = 0.3f;
    // Far clip distance.
    float farClipPlane = 1000.f;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Rect pixelRect_{0.f, 0.f, 1248.f, 2688.f};
};

} // namespace engine
