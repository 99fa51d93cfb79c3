/*
 * Generates the built-in meshes in code and wraps them in ready-made objects. Build picks a recipe
 * for each type, and Builder collects vertices, normals, texture coordinates and triangle indices
 * from quads, surfaces of revolution and discs before they move into a Mesh. Shared gets the mesh
 * from the render system when an engine is running and otherwise builds a new one at each call.
 * CreatePrimitive combines the shared mesh with a MeshFilter and a MeshRenderer.
 */
#include "engine/render/PrimitiveMeshes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// The first three arrays grow together through Add, so one index addresses a vertex in all of
// them. Shapes can be appended one after another, because each takes its indices from the current
// vertex count.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    int Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<int>(v.size()) - 1;
    }
    // A quad facing `normal`, spanning +-du and +-dv around c; clockwise seen from the front.
    void Quad(Vector3 c, Vector3 normal, Vector3 dv, float hu, float hv) {
        // dv must be a unit vector perpendicular to normal; otherwise du is not of unit length and
        // the quad is distorted.
        const Vector3 du = Vector3::Cross(normal, dv);
        const int a = Add(c - du * hu - dv * hv, normal, {0.f, 0.f});
        const int b = Add(c - du * hu + dv * hv, normal, {0.f, 1.f});
        const int cc = Add(c + du * hu + dv * hv, normal, {1.f, 1.f});
        const int d = Add(c + du * hu - dv * hv, normal, {1.f, 0.f});
        t.insert(t.end(), {a, b, cc, a, cc, d});
    }
    // One horizontal circle of a profile. nr and ny are the outward and upward parts of its normal
    // and need not have unit length, since Revolve normalises them.
    struct Ring {
        float radius, y, nr, ny, v;
    };
    // A surface of revolution around Y through `rings`, bottom to top.
    void Revolve(const std::vector<Ring>& rings, int segments) {
        const int first = static_cast<int>(v.size());
        // Each ring gets segments + 1 vertices. The last lies on the first but has u = 1 instead
        // of 0, so the texture does not run backwards across the closing segment.
        for (const Ring& r : rings)
            for (int j = 0; j <= segments; ++j) {
                const float a = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                const float c = std::cos(a), s = std::sin(a);
                Add({r.radius * c, r.y, r.radius * s}, Vector3(r.nr * c, r.ny, r.nr * s).Normalized(),
                    {static_cast<float>(j) / static_cast<float>(segments), r.v});
            }
        const int stride = segments + 1;
        for (size_t i = 0; i + 1 < rings.size(); ++i)
            for (int j = 0; j < segments; ++j) {
                // a and d lie on the lower ring, b and c above them. With 24 segments the stride
                // is 25, so the first cell is 0, 25, 26, 1. Listing the rings from top to bottom
                // would turn the faces inside out.
                const int a = first + static_cast<int>(i) * stride + j, b = a + stride, c = b + 1, d = a + 1;
                t.insert(t.end(), {a, b, c, a, c, d});
            }
    }
    // A flat disc at height y facing up (top) or down.
    void Disc(float radius, float y, bool top, int segments) {
        const Vector3 normal = top ? Vector3::Up() : Vector3::Down();
        const int centre = Add({0.f, y, 0.f}, normal, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            Add({radius * std::cos(a), y, radius * std::sin(a)}, normal,
                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int j = 0; j < segments; ++j) {
            const int p = centre + 1 + j, q = p + 1;
            // Angles run from +X towards +Z, which is anticlockwise from above and clockwise from
            // below in the left-handed axes used here. Swapping p and q keeps the top clockwise
            // from its own front.
            if (top)
                t.insert(t.end(), {centre, q, p});
            else
                t.insert(t.end(), {centre, p, q});
        }
    }
    // Appends rings of radius 0.5 from bottom to top, the order Revolve needs: the lower half runs
    // from pole to equator, the upper from equator to pole. The last field stays 0 for the caller
    // to fill.
    void Hemisphere(float centreY, bool upper, int stacks, std::vector<Ring>& out) {
        for (int i = 0; i <= stacks; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(stacks);
            const float phi = upper ? f * Mathf::PI * 0.5f : -Mathf::PI * 0.5f + f * Mathf::PI * 0.5f;
            const float c = std::cos(phi), s = std::sin(phi);
            out.push_back({0.5f * c, centreY + 0.5f * s, c, s, 0.f});
        }
    }
};

// Walls and caps use the same count, 15 degrees per segment, so their rim vertices coincide.
constexpr int kSegments = 24;

} // namespace

// MeshFilter matches its serialised primitive string against these names, so changing one stops
// stored names from resolving.
const char* PrimitiveMeshes::Name(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    case PrimitiveType::Cone:
        return "Cone";
    }
    return "Primitive";
}

std::shared_ptr<Mesh> PrimitiveMeshes::Build(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube: {
        const Vector3 normals[] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                                   Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
        for (const Vector3& n : normals) {
            // The top and bottom faces need another direction, because Up is parallel to their
            // normals and the cross product in Quad would be zero.
            const Vector3 dv = std::abs(n.y) > 0.5f ? Vector3::Forward() : Vector3::Up();
            b.Quad(n * 0.5f, n, dv, 0.5f, 0.5f);
        }
        break;
    }
    case PrimitiveType::Plane:
        // A hundred unit cells with centres from -4.5 to 4.5 cover -5 to 5 on both axes. Each cell
        // has its own 0 to 1 texture coordinates, so a texture repeats ten times along each side.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                b.Quad({-4.5f + static_cast<float>(i), 0.f, -4.5f + static_cast<float>(j)}, Vector3::Up(),
                       Vector3::Forward(), 0.5f, 0.5f);
        break;
    case PrimitiveType::Quad:
        b.Quad(Vector3::Zero(), Vector3::Back(), Vector3::Up(), 0.5f, 0.5f);
        break;
    case PrimitiveType::Sphere: {
        std::vector<Builder::Ring> rings;
        const int stacks = 16;
        // Seventeen rings climb from pole to pole in steps of 11.25 degrees; ring 8 is the
        // equator, at height 0 and v = 0.5.
        for (int i = 0; i <= stacks; ++i) {
            const float phi =
                -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks);
            rings.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi),
                             static_cast<float>(i) / static_cast<float>(stacks)});
        }
        b.Revolve(rings, kSegments);
        break;
    }
    case PrimitiveType::Capsule: {
        std::vector<Builder::Ring> rings;
        // No separate wall is needed: Revolve joins the lower equator at -0.5 to the upper one at
        // 0.5, and that band is the straight part.
        b.Hemisphere(-0.5f, false, 8, rings);
        b.Hemisphere(0.5f, true, 8, rings);
        // Heights from -1 to 1 map to v from 0 to 1, so the straight part takes 0.25 to 0.75.
        for (auto& r : rings)
            r.v = (r.y + 1.f) * 0.5f;
        b.Revolve(rings, kSegments);
        break;
    }
    case PrimitiveType::Cylinder:
        // Wall and caps have separate vertices, because their normals differ at the rim and
        // sharing them would smooth the edge.
        b.Revolve({{0.5f, -1.f, 1.f, 0.f, 0.f}, {0.5f, 1.f, 1.f, 0.f, 1.f}}, kSegments);
        b.Disc(0.5f, 1.f, true, kSegments);
        b.Disc(0.5f, -1.f, false, kSegments);
        break;
    // The side moves 0.5 inwards over a rise of 1, and the normal (1, 0.5) is perpendicular to it:
    // -0.5 * 1 + 1 * 0.5 = 0. The tip is a ring of radius 0, so each segment keeps its own normal
    // there.
    case PrimitiveType::Cone:
        // Slant normal of a cone of height 1 and radius 0.5: (h, r) in the profile plane.
        b.Revolve({{0.5f, -0.5f, 1.f, 0.5f, 0.f}, {0.f, 0.5f, 1.f, 0.5f, 1.f}}, kSegments);
        b.Disc(0.5f, -0.5f, false, kSegments);
        break;
    }
    auto mesh = std::make_shared<Mesh>(Name(type));
    mesh->SetVertices(std::move(b.v));
    mesh->SetNormals(std::move(b.n));
    mesh->SetUVs(std::move(b.uv));
    mesh->SetTriangles(std::move(b.t));
    return mesh;
}

// Other objects may hold the same mesh, so changes for one object belong on the copy from
// MeshFilter::mesh().
std::shared_ptr<Mesh> PrimitiveMeshes::Shared(PrimitiveType type) {
    if (Engine* e = Engine::Current())
        return RenderSystem::Of(*e).SharedPrimitive(type);
    return Build(type);
}

GameObject* PrimitiveMeshes::CreatePrimitive(PrimitiveType type, std::string name) {
    GameObject* go = GameObject::Create(name.empty() ? Name(type) : std::move(name));
    go->AddComponent<MeshFilter>()->SetSharedMesh(Shared(type));
    auto* renderer = go->AddComponent<MeshRenderer>();
    // Without a current engine the object is still created, but no material is assigned.
    if (Engine* e = Engine::Current())
        renderer->SetSharedMaterial(RenderSystem::Of(*e).DefaultMaterial());
    return go;
}

} // namespace engine
