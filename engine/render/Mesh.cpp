/*
 * Stores a triangle mesh and derives its bounds, normals and combined geometry. SetTriangles
 * checks an index list against the current vertex count before storing it. Sub-meshes that arrive
 * before any vertex cannot be checked yet, so SetSubMeshes stores them, sets unchecked_, and
 * leaves the check to the next SetVertices. Bounds follow the vertices automatically, but normals
 * change only when they are set or RecalculateNormals is called.
 */
#include "engine/render/Mesh.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    // Has to come before the deferred check, which compares indices with the size of vertices_.
    vertices_ = std::move(v);
    if (unchecked_) {
        // Content may list the triangles before the vertices; check them now.
        unchecked_ = false;
        for (size_t i = 0; i < subMeshes_.size(); ++i) {
            // The list is taken out and its slot emptied first, so a list that fails the check
            // leaves an empty sub-mesh.
            std::vector<int> indices = std::move(subMeshes_[i]);
            subMeshes_[i].clear();
            SetTriangles(std::move(indices), static_cast<int>(i));
        }
    }
    // Also raises version_, so no separate increment is needed here.
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out;
    out.reserve(colors_.size());
    for (const Color& c : colors_)
        out.emplace_back(c);
    return out;
}

void Mesh::SetColors32(const std::vector<Color32>& c) {
    colors_.clear();
    colors_.reserve(c.size());
    for (const Color32& b : c)
        colors_.push_back(b);
    ++version_;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    ++version_;
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetTriangles(std::vector<int> indices) {
    subMeshes_.assign(1, {});
    SetTriangles(std::move(indices), 0);
}

// The shared static list lets an out-of-range request return a reference that stays valid.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<int> kEmpty;
    if (subMesh < 0 || subMesh >= subMeshCount())
        return kEmpty;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// With 4 vertices, {0,1,2, 2,1,3} passes, {0,1} fails on length and {0,1,4} on range. An empty
// list passes, so a sub-mesh can be emptied.
bool Mesh::ValidIndices(const std::vector<int>& indices) const {
    if (indices.size() % 3 != 0)
        return false;
    const int n = static_cast<int>(vertices_.size());
    return std::all_of(indices.begin(), indices.end(), [n](int i) { return i >= 0 && i < n; });
}

// On failure the sub-mesh keeps the triangles it had.
bool Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("Mesh '" + name() + "': sub-mesh " + std::to_string(subMesh) + " out of range (count " +
                   std::to_string(subMeshCount()) + ")");
        return false;
    }
    if (!ValidIndices(indices)) {
        Log::Error("Mesh '" + name() + "': triangle list of sub-mesh " + std::to_string(subMesh) +
                   " is not a multiple of 3 or names a vertex beyond " + std::to_string(vertices_.size()));
        return false;
    }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    ++version_;
    return true;
}

void Mesh::SetSubMeshes(std::vector<std::vector<int>> subMeshes) {
    subMeshes_.assign(std::max<size_t>(subMeshes.size(), 1), {});
    if (vertices_.empty()) {
        for (size_t i = 0; i < subMeshes.size(); ++i)
            subMeshes_[i] = std::move(subMeshes[i]);
        unchecked_ = true;
        ++version_;
        return;
    }
    // A rejected list leaves its slot empty instead of removing it, so later sub-meshes keep their
    // index and material slot.
    for (size_t i = 0; i < subMeshes.size(); ++i)
        SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
    // SetTriangles raises the version only for accepted lists, but the assign above has changed
    // the mesh in any case.
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty())
        bounds_ = Bounds();
    else {
        // Starting from a real vertex keeps the origin out: (1,2,3) and (4,0,5) give min (1,0,3)
        // and max (4,2,5).
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (const Vector3& v : vertices_) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::Zero());
    for (const auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 a = vertices_[static_cast<size_t>(s[i])],
                          b = vertices_[static_cast<size_t>(s[i + 1])],
                          c = vertices_[static_cast<size_t>(s[i + 2])];
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            // The cross product is not normalised: its length is twice the triangle's area, so
            // larger triangles weigh more in the sum at a shared vertex.
            for (size_t k = 0; k < 3; ++k)
                normals_[static_cast<size_t>(s[i + k])] += n;
        }
    // The sum is zero for a vertex without triangles or with only degenerate ones; it has no
    // direction to normalise, so up is used.
    for (Vector3& n : normals_)
        n = n.SqrMagnitude() > 0.f ? n.Normalized() : Vector3::Up();
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    unchecked_ = false;
    ++version_;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes) {
    Clear();
    // Unmerged, piece k fills sub-mesh k. A piece without a mesh leaves its sub-mesh empty, so the
    // others keep their positions.
    if (!mergeSubMeshes)
        subMeshes_.assign(std::max<size_t>(pieces.size(), 1), {});
    // Decided before copying, so colors_ ends up either empty or with one entry per vertex; pieces
    // without colours are filled with white.
    bool anyColors = false;
    for (const auto& p : pieces)
        anyColors = anyColors || (p.mesh && !p.mesh->colors().empty());
    for (size_t k = 0; k < pieces.size(); ++k) {
        const CombineInstance& p = pieces[k];
        if (!p.mesh)
            continue;
        const Mesh& src = *p.mesh;
        // A piece's indices count from its own first vertex. With 4 vertices already added, its
        // index 2 becomes 6.
        const int base = static_cast<int>(vertices_.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled,
        // (1,1,0) becomes (0.5,1,0) before normalising.
        const Matrix4x4 normalMatrix = p.transform.Inverse().Transpose();
        for (size_t i = 0; i < src.vertices().size(); ++i) {
            vertices_.push_back(p.transform.MultiplyPoint3x4(src.vertices()[i]));
            normals_.push_back(i < src.normals().size()
                                   ? normalMatrix.MultiplyVector(src.normals()[i]).Normalized()
                                   : Vector3::Up());
            uv_.push_back(i < src.uv().size() ? src.uv()[i] : Vector2());
            if (anyColors)
                colors_.push_back(i < src.colors().size() ? src.colors()[i] : Color::White());
        }
        // Only the triangles of subMeshIndex are added, although all of the source's vertices were
        // copied; an out-of-range index adds none.
        auto& dst = subMeshes_[mergeSubMeshes ? 0 : k];
        for (int index : src.GetTriangles(p.subMeshIndex))
            dst.push_back(base + index);
    }
    RecalculateBounds();
}

// Loading goes through the setters, so indices are checked and bounds computed whether a document
// lists vertices or sub-meshes first.
void Mesh::Register(TypeRegistry& r) {
    r.Record<Mesh>("Mesh")
        .Property("vertices", &Mesh::vertices, &Mesh::SetVertices)
        .Property("normals", &Mesh::normals, &Mesh::SetNormals)
        .Property("uv", &Mesh::uv, &Mesh::SetUVs)
        .Property("colors", &Mesh::colors, &Mesh::SetColors)
        .Property("subMeshes", &Mesh::subMeshes, &Mesh::SetSubMeshes);
}

} // namespace engine
