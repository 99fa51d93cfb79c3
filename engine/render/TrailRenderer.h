#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class TypeRegistry;

// A ribbon left behind a moving object: points dropped as it moves, each living `time` seconds,
// drawn facing the camera from `startWidth` (newest) to `endWidth` (oldest).
class TrailRenderer final : public Renderer {
public:
    TrailRenderer() = default;

    // Seconds a point lives.
    float time = 5.f;
    // Width at the object.
    float startWidth = 1.f;
    // Width at the tail.
    float endWidth = 0.f;
    // Colour at the object.
    Color startColor = Color::White();
    // Colour at the tail.
    Color endColor = Color::White().WithAlpha(0.f);
    // A new point is dropped after moving this far.
    float minVertexDistance = 0.1f;
    // Whether new points are dropped.
    bool emitting = true;

    // A dropped point.
    struct Point {
        Vector3 position; // where it was dropped
        float age = 0.f;  // seconds since
    };
    // Removes every point.
    void Clear() { points_.clear(); }
    // The points, oldest first.
    const std::vector<Point>& points() const { return points_; }
    // Number of points.
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Ages points and drops a new one when the object moved (the render system calls it).
    void Simulate(float dt);

    Bounds bounds() const override;
    Bounds localBounds() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    std::vector<Point> points_;
};

} // namespace engine
