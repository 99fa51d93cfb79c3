#pragma once

#include "engine/ui/MeshModifier.h"
#include "engine/ui/UIVertex.h"

#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Bends the mesh of the UI graphic on its object onto an arc: the graphic's centre goes to the
// top of the arc, its left and right ends to -/+ arcAngle/2 from it, and its height becomes a
// ring around `radius`. A simple quad is first cut into `segments` strips (every vertex
// attribute interpolated) so the arc is smooth; any other mesh only has its positions mapped.
class CircularMPImage : public engine::MeshModifier {
public:
    // Ring centre radius in canvas units (at least 0.01).
    float m_radius = 100.f;
    // Arc in degrees (1..360).
    float m_arcAngle = 180.f;
    // Strips a quad is cut into (4..64).
    int m_segments = 32;

    float Radius() const { return m_radius; }
    void SetRadius(float value);
    float ArcAngle() const { return m_arcAngle; }
    void SetArcAngle(float value);
    int Segments() const { return m_segments; }
    void SetSegments(int value);

    void ModifyMesh(engine::VertexHelper& mesh) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::vector<engine::UIVertex> _source;
    std::vector<engine::UIVertex> _result;
};

} // namespace Karvex
