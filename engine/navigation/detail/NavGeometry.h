#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
struct ColliderGeometry;
}

namespace engine::detail {

// World-space triangles a navigation mesh is built from, each with its area. Front faces wind
// clockwise seen from outside (Cross(b - a, c - a) points out), the engine's rule; Recast reads
// that normal for the slope test.
struct NavGeometry {
    std::vector<float> verts;   // x, y, z per vertex
    std::vector<int> tris;      // three vertex indices per triangle
    std::vector<uint8_t> areas; // area index per triangle

    // Adds one triangle; degenerate ones are dropped.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area);
    // Adds a solid oriented box.
    void AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents, int area);
    // Adds a capsule between two cap centres (a sphere when they coincide), coarsely faceted.
    void AddCapsule(Vector3 a, Vector3 b, float radius, int area);
    // Adds a physics collider's shape.
    void AddCollider(const ColliderGeometry& shape, int area);
    // Appends another set of triangles.
    void Append(const NavGeometry& other);

    // Number of triangles.
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }
    // Axis-aligned bounds; false when empty.
    bool GetBounds(float* bmin, float* bmax) const;

private:
    // Adds a quad split in two, wound so that its normal points along `outward`.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, int area);
};

} // namespace engine::detail
