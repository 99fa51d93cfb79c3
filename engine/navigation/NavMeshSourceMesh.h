#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class TypeRegistry;

// Triangles that navigation surfaces build from, without a physics collider. Local space of the
// object; front faces wind clockwise seen from outside (walkable faces point up).
class NavMeshSourceMesh : public Behaviour {
public:
    NavMeshSourceMesh() = default;

    // Local vertex positions.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Three vertex indices per triangle.
    const std::vector<int32_t>& indices() const { return indices_; }
    // Sets the triangles; refuses (keeping the old ones) a list that is not whole triangles or
    // has an index out of range, with an error naming the problem. Returns whether it was taken.
    bool SetTriangles(std::vector<Vector3> vertices, std::vector<int32_t> indices);
    // Area of the triangles (-1: the surface's default area).
    int area() const { return area_; }
    void SetArea(int area) { area_ = area; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    std::vector<Vector3> vertices_;
    std::vector<int32_t> indices_;
    int area_ = -1;
};

} // namespace engine
