#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class TypeRegistry;

// Triangle data a MeshCollider is built from, in the collider's local (unscaled) space.
// Triangles are index triples; front faces wind clockwise seen from outside (the engine's rule).
struct CollisionMesh {
    std::vector<Vector3> vertices; // local positions
    std::vector<int32_t> indices;  // three per triangle

    // Number of whole triangles.
    size_t triangleCount() const { return indices.size() / 3; }
    // nullptr when usable, else a message naming the problem (no triangle, index out of range).
    static const char* Validate(const CollisionMesh& mesh);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
