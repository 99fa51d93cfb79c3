/*
 * Checks that triangle data can be indexed without leaving the vertex array, and declares its
 * serialised fields.
 */
#include "engine/physics/CollisionMesh.h"

#include "engine/assets/Reflection.h"

namespace engine {

// Reports only the first problem found: 2 indices give "no triangle", 7 give "not a multiple of
// 3".
const char* CollisionMesh::Validate(const CollisionMesh& mesh) {
    if (mesh.vertices.empty())
        return "mesh has no vertices";
    if (mesh.indices.size() < 3)
        return "mesh has no triangle";
    if (mesh.indices.size() % 3 != 0)
        return "index count is not a multiple of 3";
    // The sign is tested before the cast, which would turn -1 into a huge size_t.
    for (int32_t i : mesh.indices)
        if (i < 0 || static_cast<size_t>(i) >= mesh.vertices.size())
            return "triangle index out of range";
    return nullptr;
}

void CollisionMesh::Register(TypeRegistry& r) {
    r.Record<CollisionMesh>("CollisionMesh")
        .Field("vertices", &CollisionMesh::vertices)
        .Field("indices", &CollisionMesh::indices);
}

} // namespace engine
