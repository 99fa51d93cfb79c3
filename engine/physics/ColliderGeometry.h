#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace engine {

// World-space description of a collider's shape, with the transform's scale already applied.
// Queries, contact building and other modules (navigation) read shapes through it.
struct ColliderGeometry {
    enum class Shape { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

    Shape shape = Shape::Box;       // kind of shape
    Vector3 position;               // world centre (primitives) or the transform's position (meshes)
    Quaternion rotation;            // world rotation of the shape's frame
    Vector3 halfExtents;            // Box: half size along the local axes
    float radius = 0.f;             // Sphere and Capsule radius
    float halfHeight = 0.f;         // Capsule: half the distance between the cap centres
    int axis = 1;                   // Capsule: local axis 0 = X, 1 = Y, 2 = Z
    Vector3 scale = Vector3::One(); // meshes: applied to the local vertices
    std::shared_ptr<const CollisionMesh> mesh; // meshes: the triangles (the hull for ConvexMesh)

    // Axis-aligned world box around the shape.
    Bounds WorldBounds() const;
    // Nearest point of the shape to `point`; `point` itself when inside a solid shape. A triangle
    // mesh has no inside: its nearest surface point is returned.
    Vector3 ClosestPoint(Vector3 point) const;
    // True when `point` lies inside or on a solid shape (never for a triangle mesh).
    bool Contains(Vector3 point) const;
    // End points of a capsule's inner segment in world space.
    void CapsuleSegment(Vector3& a, Vector3& b) const;
    // A mesh vertex in world space.
    Vector3 MeshVertexToWorld(Vector3 local) const;
};

} // namespace engine
