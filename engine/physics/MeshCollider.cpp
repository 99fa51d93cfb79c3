/*
 * Supplies collision geometry from a shared triangle mesh, either as its own triangles or as a
 * convex hull. The setters store the input and mark the shape dirty, and geometry() later reads
 * that state together with the transform's world pose. The hull is derived lazily from the mesh
 * and cached, so it has to be dropped whenever the mesh changes.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/Bullet.h"

#include <utility>

namespace engine {

namespace {

// Runs Bullet's hull computer over the vertices alone, then turns its polygon faces into
// outward-facing triangles. The source indices play no part in the result.
std::shared_ptr<const CollisionMesh> BuildHull(const CollisionMesh& mesh) {
    std::vector<float> coords;
    coords.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        coords.push_back(v.x);
        coords.push_back(v.y);
        coords.push_back(v.z);
    }
    // The stride is in bytes (12 for three packed floats), and the two zeros turn shrinking off,
    // so the hull keeps its full size.
    btConvexHullComputer computer;
    computer.compute(coords.data(), static_cast<int>(sizeof(float) * 3),
                     static_cast<int>(mesh.vertices.size()), 0.f, 0.f);
    auto hull = std::make_shared<CollisionMesh>();
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull->vertices.push_back(detail::FromBt(computer.vertices[i]));
    // Leaves before the centroid division, which would otherwise divide by zero.
    if (hull->vertices.empty())
        return hull;
    // The average of the corners of a convex solid lies inside it, so it can serve as the
    // reference for telling outward from inward.
    Vector3 centroid;
    for (const Vector3& v : hull->vertices)
        centroid += v;
    centroid /= static_cast<float>(hull->vertices.size());
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* start = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        std::vector<int32_t> polygon;
        // Walks the ring of edges around one face. No face can have more corners than the hull has
        // vertices, so the size test ends the walk even if the ring never returns to its start.
        do {
            polygon.push_back(e->getTargetVertex());
            e = e->getNextEdgeOfFace();
        } while (e != start && polygon.size() <= hull->vertices.size());
        // Fans the polygon out from its first corner: five corners give (0,1,2), (0,2,3) and
        // (0,3,4). Fewer than three corners give no triangle.
        for (size_t k = 1; k + 1 < polygon.size(); ++k) {
            int32_t a = polygon[0], b = polygon[k], c = polygon[k + 1];
            const Vector3& va = hull->vertices[static_cast<size_t>(a)];
            Vector3 n = Vector3::Cross(hull->vertices[static_cast<size_t>(b)] - va,
                                       hull->vertices[static_cast<size_t>(c)] - va);
            // A normal pointing back towards the centroid means inward winding. On a flat hull the
            // product is about zero and gives no clear side.
            if (Vector3::Dot(n, va - centroid) < 0.f)
                std::swap(b, c); // outward winding
            hull->indices.insert(hull->indices.end(), {a, b, c});
        }
    }
    return hull;
}

} // namespace

// Validation comes before any change, so a refused mesh leaves the previous mesh and hull in use.
// Null is accepted and clears the collider.
void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    if (mesh) {
        if (const char* problem = CollisionMesh::Validate(*mesh)) {
            Log::Error("MeshCollider on '" + gameObject().name() + "': mesh refused (" + problem + ")", this);
            return;
        }
    }
    mesh_ = std::move(mesh);
    // convexHull() rebuilds only when this is empty, so a hull left here would still describe the
    // old mesh.
    hull_.reset();
    MarkShapeDirty();
}

// The cached hull stays, because it depends on the mesh and not on this flag.
void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_)
        return;
    convex_ = convex;
    MarkShapeDirty();
}

std::shared_ptr<const CollisionMesh> MeshCollider::convexHull() const {
    if (!mesh_)
        return nullptr;
    // Even a hull without vertices is a non-null object, so a failed build is not repeated on each
    // call.
    if (!hull_)
        hull_ = BuildHull(*mesh_);
    return hull_;
}

// In convex mode this may build the hull on the spot. Without a mesh, g.mesh is null in both
// modes.
ColliderGeometry MeshCollider::geometry() const {
    const Transform& t = transform();
    ColliderGeometry g;
    g.position = t.position();
    g.rotation = t.rotation();
    g.scale = t.lossyScale();
    if (convex_) {
        g.shape = ColliderGeometry::Shape::ConvexMesh;
        g.mesh = convexHull();
    } else {
        g.shape = ColliderGeometry::Shape::TriangleMesh;
        g.mesh = mesh_;
    }
    return g;
}

void MeshCollider::Register(TypeRegistry& r) {
    r.Component<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex)
        // Written as the path it was loaded from (a collision mesh is not an engine::Asset).
        .Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh)
        .Codec(nullptr, [](const std::shared_ptr<const CollisionMesh>& mesh, JsonWriter&) {
            // Writes JSON null when there is no mesh, no current store, or no path known for the
            // mesh, as with one built in code.
            const AssetStore* store = AssetStore::Current();
            const std::string path = mesh && store ? store->PathOf(mesh.get()) : std::string();
            return path.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(path);
        });
}

} // namespace engine
