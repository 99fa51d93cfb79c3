/*
 * Holds a triangle list for navigation builds and refuses one whose indices don't fit its
 * vertices. There are two ways in, SetTriangles and the reflected fields, and both apply the same
 * two rules, so a change to one check belongs in the other too.
 */
#include "engine/navigation/NavMeshSourceMesh.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/navigation/detail/FieldChecks.h"

#include <string>
#include <vector>

namespace engine {

// Everything is checked before either member is touched, so a refused call leaves the old pair
// intact. Two empty lists pass and clear the mesh.
bool NavMeshSourceMesh::SetTriangles(std::vector<Vector3> vertices, std::vector<int32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("NavMeshSourceMesh: " + std::to_string(indices.size()) +
                       " indices are not whole triangles; triangles left unchanged",
                   this);
        return false;
    }
    for (int32_t index : indices)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            Log::Error("NavMeshSourceMesh: index " + std::to_string(index) + " is outside the " +
                           std::to_string(vertices.size()) + " vertices; triangles left unchanged",
                       this);
            return false;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    return true;
}

void NavMeshSourceMesh::Register(TypeRegistry& r) {
    using M = NavMeshSourceMesh;
    // These two fields bind straight to the members and bypass SetTriangles, which is why the
    // object check repeats its tests.
    r.Component<M>("NavMeshSourceMesh")
        .Field("vertices", &M::vertices_)
        .Field("indices", &M::indices_)
        // Read after the vertices, so the triangles are checked against them.
        .CheckObject([](const M& m) -> std::string {
            if (m.indices_.size() % 3 != 0)
                return std::to_string(m.indices_.size()) + " indices are not whole triangles";
            for (int32_t index : m.indices_)
                if (index < 0 || static_cast<size_t>(index) >= m.vertices_.size())
                    return "index " + std::to_string(index) + " is outside the " +
                           std::to_string(m.vertices_.size()) + " vertices";
            // An empty message means the object is accepted.
            return {};
        })
        .Property("area", &M::area, &M::SetArea)
        .Check([](int area) { return area == -1 ? std::string() : detail::AreaIndex(area); });
}

} // namespace engine
