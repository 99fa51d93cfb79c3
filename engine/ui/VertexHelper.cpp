/*
 * Builds a mesh as a vertex list plus an index list, and converts it to and from a flat triangle
 * list.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddVert(const Vector3& position, const Color& color, const Vector2& uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices_.push_back(v);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Indices are offset by the vertices already present: with 4 in place, the quad adds (4,5,6) and
// (6,7,4).
void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    const int start = currentVertCount();
    for (const UIVertex& v : quad)
        vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

// The stream must not be this helper's own vertices(), since Clear runs before the copy. Leftover
// vertices form no triangle: 7 vertices give 2.
void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    Clear();
    vertices_ = stream;
    indices_.reserve(stream.size());
    for (size_t i = 0; i + 2 < stream.size(); i += 3)
        AddTriangle(static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2));
}

// Shared vertices are repeated per corner; out-of-range indices are skipped.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (int i : indices_)
        if (i >= 0 && static_cast<size_t>(i) < vertices_.size())
            stream.push_back(vertices_[static_cast<size_t>(i)]);
}

} // namespace engine
