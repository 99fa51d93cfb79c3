#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class TypeRegistry;

// A polyline drawn as a camera-facing strip.
class LineRenderer final : public Renderer {
public:
    LineRenderer() = default;

    // Points in world space (true) or in the object's space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    // Width at the first point.
    float startWidth = 0.1f;
    // Width at the last point.
    float endWidth = 0.1f;
    // Colour at the first point.
    Color startColor = Color::White();
    // Colour at the last point.
    Color endColor = Color::White();
    // Serialised points.
    std::vector<Vector3> positions;

    // Number of points.
    int positionCount() const { return static_cast<int>(positions.size()); }
    // Resizes the point list (new points at the origin).
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    // Sets point i; out-of-range indices are ignored.
    void SetPosition(int i, Vector3 p);
    // Point i (zero when out of range).
    Vector3 GetPosition(int i) const;
    // Replaces every point.
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    // Point i in world space.
    Vector3 WorldPosition(int i) const;

    Bounds bounds() const override;
    Bounds localBounds() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
