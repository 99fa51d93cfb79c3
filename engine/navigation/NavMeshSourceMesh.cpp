#include "engine/navigation/NavMeshSourceMesh.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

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

} // namespace engine
