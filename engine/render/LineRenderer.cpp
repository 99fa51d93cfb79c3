/*
 * Stores the points of a polyline and computes the box that encloses it. Reads and writes by index
 * are range-checked, and WorldPosition turns a stored point into world space for bounds() to build
 * on.
 */
#include "engine/render/LineRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount())
        positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3::Zero();
}

Vector3 LineRenderer::WorldPosition(int i) const {
    const Vector3 p = GetPosition(i);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    // With no points there is nothing to enclose, so the box has zero size at the object's
    // position.
    if (positions.empty())
        return Bounds(transform().position(), Vector3::Zero());
    // Starting at the first point keeps the world origin out of the box.
    Bounds b(WorldPosition(0), Vector3::Zero());
    for (int i = 1; i < positionCount(); ++i)
        b.Encapsulate(WorldPosition(i));
    // The points lie inside the strip, so the box grows by the wider end: widths 0.1 and 0.3 give
    // 0.3.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

Bounds LineRenderer::localBounds() const {
    const Bounds world = bounds();
    return Bounds(transform().InverseTransformPoint(world.center), world.size());
}

void LineRenderer::Register(TypeRegistry& r) {
    r.Component<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("positions", &LineRenderer::positions);
}

} // namespace engine
