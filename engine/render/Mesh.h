#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/CombineInstance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TypeRegistry;

// Triangle mesh with per-vertex normals, uvs and colours, split in sub-meshes (one per material
// slot). Triangles are clockwise seen from the front, like the mobile engine's.
class Mesh final : public Asset {
public:
    // An empty mesh.
    explicit Mesh(std::string name = "Mesh") : Asset(std::move(name)) {}

    // Vertex positions.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Replaces the positions and recomputes the bounds.
    void SetVertices(std::vector<Vector3> v);
    // Vertex normals (empty or one per vertex).
    const std::vector<Vector3>& normals() const { return normals_; }
    // Replaces the normals.
    void SetNormals(std::vector<Vector3> n);
    // Texture coordinates (empty or one per vertex).
    const std::vector<Vector2>& uv() const { return uv_; }
    // Replaces the texture coordinates.
    void SetUVs(std::vector<Vector2> uv);
    // Vertex colours (empty or one per vertex).
    const std::vector<Color>& colors() const { return colors_; }
    // Replaces the vertex colours.
    void SetColors(std::vector<Color> c);
    // Vertex colours as bytes.
    std::vector<Color32> colors32() const;
    // Replaces the vertex colours from bytes.
    void SetColors32(const std::vector<Color32>& c);

    // Number of sub-meshes (at least 1).
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Changes the number of sub-meshes; new ones are empty, dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    // Every triangle index of every sub-mesh, in order.
    std::vector<int> triangles() const;
    // Replaces all triangles with one sub-mesh.
    void SetTriangles(std::vector<int> indices);
    // Triangle indices of one sub-mesh (empty when out of range).
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Replaces the triangles of one sub-mesh; false (logged) when the sub-mesh or an index is bad.
    bool SetTriangles(std::vector<int> indices, int subMesh);
    // All sub-meshes' indices, as content lists them.
    const std::vector<std::vector<int>>& subMeshes() const { return subMeshes_; }
    // Replaces every sub-mesh; bad index lists are dropped with an error (checked when the
    // vertices arrive if there are none yet).
    void SetSubMeshes(std::vector<std::vector<int>> subMeshes);

    // Local bounding box of the vertices.
    const Bounds& bounds() const { return bounds_; }
    // Recomputes the bounds from the vertices.
    void RecalculateBounds();
    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    // Removes all data.
    void Clear();
    // Appends the given pieces (positions, normals transformed); `mergeSubMeshes` puts all into one.
    void CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes = true);

    // Bumped on every change, so the renderer knows when to upload again.
    uint32_t version() const { return version_; }

    // Extensions tried when loading by path (content meshes are data assets).
    static constexpr const char* kExtensions[] = {".asset.json"};

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    bool ValidIndices(const std::vector<int>& indices) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    Bounds bounds_;
    uint32_t version_ = 0;
    bool unchecked_ = false; // sub-meshes set before any vertex
};

} // namespace engine
