/*
 * Keeps a trail of dropped points and computes the box around them. Each Simulate ages the points,
 * removes the expired ones and may append one at the object's position. The bounds calls read that
 * same list.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void TrailRenderer::Simulate(float dt) {
    for (Point& p : points_)
        p.age += dt;
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age > time; }),
        points_.end());
    // Tested after the ageing, so a trail that stops emitting still fades out.
    if (!emitting)
        return;
    const Vector3 here = transform().position();
    // The newest point is at the back, as remove_if keeps the order; with a spacing of 0.1, a move
    // of 0.04 adds nothing.
    if (points_.empty() || (points_.back().position - here).Magnitude() >= minVertexDistance)
        points_.push_back({here, 0.f});
}

Bounds TrailRenderer::bounds() const {
    // Starting from the object gives a usable box even with no points.
    Bounds b(transform().position(), Vector3::Zero());
    for (const Point& p : points_)
        b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

Bounds TrailRenderer::localBounds() const {
    const Bounds world = bounds();
    return Bounds(transform().InverseTransformPoint(world.center), world.size());
}

void TrailRenderer::Register(TypeRegistry& r) {
    r.Component<TrailRenderer>("TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
}

} // namespace engine
