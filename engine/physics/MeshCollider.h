#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace engine {

class TypeRegistry;

// A collider made of triangles. Concave (the default) meshes are for static geometry: on a
// non-kinematic body, or as a trigger, the mesh is used as its convex hull (with a warning).
// Concave meshes have no inside: rays hit their front faces only.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;

    // The triangles (shared; treat as immutable once set).
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    // Sets the triangles; an invalid mesh is refused with an error naming the problem.
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    // Whether the collider uses the convex hull of the mesh.
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    // The convex hull of the mesh (outward triangles), built on first use; nullptr without mesh.
    std::shared_ptr<const CollisionMesh> convexHull() const;

    ColliderGeometry geometry() const override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    mutable std::shared_ptr<const CollisionMesh> hull_;
    bool convex_ = false;
};

} // namespace engine
