#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// One vertex of a UI graphic's mesh, in the graphic's local space (canvas units).
struct UIVertex {
    Vector3 position;                     // local position
    Vector3 normal{0.f, 0.f, -1.f};       // faces the viewer
    Vector4 tangent{1.f, 0.f, 0.f, -1.f}; // along +X
    Color color = Color::White();         // vertex colour (graphic colour, canvas-group alpha not applied)
    Vector2 uv0;                          // texture coordinates
    Vector2 uv1;                          // extra channels for effects
    Vector2 uv2;
    Vector2 uv3;

    // Linear blend of every attribute.
    static UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t);
};

inline UIVertex UIVertex::Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = Vector3::LerpUnclamped(a.position, b.position, t);
    v.normal = Vector3::LerpUnclamped(a.normal, b.normal, t);
    v.tangent = a.tangent + (b.tangent - a.tangent) * t;
    v.color = a.color + (b.color - a.color) * t;
    v.uv0 = Vector2::LerpUnclamped(a.uv0, b.uv0, t);
    v.uv1 = Vector2::LerpUnclamped(a.uv1, b.uv1, t);
    v.uv2 = Vector2::LerpUnclamped(a.uv2, b.uv2, t);
    v.uv3 = Vector2::LerpUnclamped(a.uv3, b.uv3, t);
    return v;
}

} // namespace engine
