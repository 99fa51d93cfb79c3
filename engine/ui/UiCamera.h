#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class TypeRegistry;

// What canvases and the event system need of a camera: its projection, its pixel viewport and
// its transform (looking along +Z, left-handed). The render module's camera derives from it, so
// canvases keep an ordinary handle to it. Screen points are pixels from the bottom-left corner.
class UiCamera : public Behaviour {
public:
    ~UiCamera() override = default;

    // Projection in the OpenGL convention (view space looks down -Z, clip z in [-1, 1]).
    virtual Matrix4x4 projectionMatrix() const = 0;
    // The viewport in screen pixels.
    virtual Rect pixelRect() const = 0;

    // World to view space (right-handed view: the camera's forward becomes -Z).
    Matrix4x4 worldToCameraMatrix() const;
    // Screen position in pixels; z is the signed distance along the camera's forward (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world point at screen (x, y) and z world units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vector2& screen) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    UiCamera() = default;
};

} // namespace engine
