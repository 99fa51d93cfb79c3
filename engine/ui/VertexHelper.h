#pragma once

#include "engine/ui/UIVertex.h"

#include <array>
#include <vector>

namespace engine {

// A graphic's mesh while it is built: vertices and triangles by index. Mesh modifiers read it as a
// triangle list (one vertex per corner) and may write a new list back.
class VertexHelper {
public:
    // Removes everything.
    void Clear();
    // Number of vertices.
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    // Number of triangle indices.
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    // Adds a vertex.
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    // Adds a vertex from position, colour and texture coordinates.
    void AddVert(const Vector3& position, const Color& color, const Vector2& uv0);
    // Adds a triangle of three vertex indices.
    void AddTriangle(int a, int b, int c);
    // Adds a quad (bottom-left, top-left, top-right, bottom-right) as two triangles.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // Replaces the mesh with a triangle list (three vertices per triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The mesh as a triangle list: triangles (0,1,2) then (2,3,0) for a quad.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // The vertex at `i`.
    const UIVertex& vertex(int i) const { return vertices_[static_cast<size_t>(i)]; }
    // Replaces the vertex at `i`.
    void SetUIVertex(const UIVertex& v, int i) { vertices_[static_cast<size_t>(i)] = v; }
    // All vertices and indices.
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
