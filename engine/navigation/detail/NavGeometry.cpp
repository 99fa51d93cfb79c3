/*
 * Collects the triangles a navigation mesh is built from out of boxes, capsules, spheres and
 * collider meshes. The shapes are broken into quads or triangles that all end in AddTriangle,
 * which drops slivers and appends to three parallel arrays. Solid shapes go through AddQuad, which
 * picks the winding from an outward direction, so their corner order need not be right. Collider
 * meshes keep their own winding, corrected for mirroring.
 */
#include "engine/navigation/detail/NavGeometry.h"

#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
constexpr int kCapsuleSegments = 8;
constexpr int kCapsuleRings = 3; // per half sphere, equator excluded
} // namespace

// A triangle is dropped when the cross product is shorter than 1e-6, an area under 5e-7. The test
// comes before anything is stored, so `areas` keeps one entry per three indices. Vertices are not
// shared: each kept triangle brings three new ones.
void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area) {
    if (Vector3::Cross(b - a, c - a).SqrMagnitude() < 1e-12f)
        return;
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& v : {a, b, c}) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    tris.push_back(base);
    tris.push_back(base + 1);
    tris.push_back(base + 2);
    areas.push_back(static_cast<uint8_t>(area));
}

// When a and b coincide, as at a capsule's pole, triangle a, b, c has no area and is dropped by
// AddTriangle, which leaves a, c, d. Testing that first triangle's normal alone would give no
// direction there.
void NavGeometry::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, int area) {
    // The diagonals' cross keeps the winding's sense even when one side has collapsed (poles).
    if (Vector3::Dot(Vector3::Cross(c - a, d - b), outward) < 0.f) {
        AddTriangle(a, c, b, area);
        AddTriangle(a, d, c, area);
    } else {
        AddTriangle(a, b, c, area);
        AddTriangle(a, c, d, area);
    }
}

void NavGeometry::AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents, int area) {
    auto corner = [&](float sx, float sy, float sz) {
        return center + rotation * Vector3{sx * halfExtents.x, sy * halfExtents.y, sz * halfExtents.z};
    };
    // Each face: the two fixed-sign corners around it, outward along the face's axis.
    for (int axis = 0; axis < 3; ++axis) {
        // The corner order is the same for both signs, so one of the two opposite faces comes out
        // inside out and relies on AddQuad to turn it. A box gives 12 triangles; with one half
        // extent of zero its four thin sides vanish and two opposite-facing sheets remain.
        for (float s : {-1.f, 1.f}) {
            Vector3 q[4];
            const float u[4] = {-1.f, 1.f, 1.f, -1.f};
            const float v[4] = {-1.f, -1.f, 1.f, 1.f};
            for (int i = 0; i < 4; ++i) {
                float c[3];
                c[axis] = s;
                c[(axis + 1) % 3] = u[i];
                c[(axis + 2) % 3] = v[i];
                q[i] = corner(c[0], c[1], c[2]);
            }
            Vector3 n;
            n[axis] = s;
            AddQuad(q[0], q[1], q[2], q[3], rotation * n, area);
        }
    }
}

void NavGeometry::AddCapsule(Vector3 a, Vector3 b, float radius, int area) {
    if (radius <= 0.f)
        return;
    Vector3 axis = b - a;
    axis = axis.SqrMagnitude() > 1e-12f ? axis.Normalized() : Vector3::Up();
    // The cross product with up would vanish for a near-vertical axis, so the right vector is used
    // from a vertical part of 0.9 on.
    Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::Up())
                                            : Vector3::Cross(axis, Vector3::Right());
    side = side.Normalized();
    const Vector3 other = Vector3::Cross(axis, side).Normalized();

    // Rings from the bottom pole to the top pole; each ring is (centre, radius).
    struct Ring {
        Vector3 center;
        float r;
    };
    // With three rings per half sphere the angles are 67.5, 45, 22.5 and 0 degrees. Together with
    // both poles that makes 10 rings and 9 bands of 8 quads: 128 triangles for a capsule. For a
    // sphere the band between the two equators has no height and is dropped, leaving 112.
    std::vector<Ring> rings;
    for (int i = kCapsuleRings; i >= 0; --i) {
        const float phi = static_cast<float>(i) / static_cast<float>(kCapsuleRings + 1) * 1.5707963f;
        rings.push_back({a - axis * (radius * std::sin(phi)), radius * std::cos(phi)});
    }
    rings.insert(rings.begin(), Ring{a - axis * radius, 0.f});
    for (int i = 0; i <= kCapsuleRings; ++i) {
        const float phi = static_cast<float>(i) / static_cast<float>(kCapsuleRings + 1) * 1.5707963f;
        rings.push_back({b + axis * (radius * std::sin(phi)), radius * std::cos(phi)});
    }
    rings.push_back({b + axis * radius, 0.f});

    auto point = [&](const Ring& ring, int k) {
        const float t = static_cast<float>(k) / kCapsuleSegments * 6.2831853f;
        return ring.center + (side * std::cos(t) + other * std::sin(t)) * ring.r;
    };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int k = 0; k < kCapsuleSegments; ++k) {
            const Vector3 p0 = point(rings[i], k), p1 = point(rings[i], k + 1);
            const Vector3 p2 = point(rings[i + 1], k + 1), p3 = point(rings[i + 1], k);
            const Vector3 mid = (p0 + p1 + p2 + p3) * 0.25f;
            // Outward: away from the nearest point of the inner segment.
            const Vector3 ab = b - a;
            const float len2 = ab.SqrMagnitude();
            // Clamping makes facets of the caps point away from the cap centre and those of the
            // side away from the axis. A zero-length segment uses `a` itself, which avoids a
            // division by zero.
            const float t = len2 > 0.f ? std::clamp(Vector3::Dot(mid - a, ab) / len2, 0.f, 1.f) : 0.f;
            AddQuad(p0, p1, p2, p3, mid - (a + ab * t), area);
        }
    }
}

void NavGeometry::AddCollider(const ColliderGeometry& shape, int area) {
    using Shape = ColliderGeometry::Shape;
    switch (shape.shape) {
    case Shape::Box:
        AddBox(shape.position, shape.rotation, shape.halfExtents, area);
        break;
    case Shape::Sphere:
        // A sphere is a capsule whose two cap centres coincide.
        AddCapsule(shape.position, shape.position, shape.radius, area);
        break;
    case Shape::Capsule: {
        Vector3 a, b;
        shape.CapsuleSegment(a, b);
        AddCapsule(a, b, shape.radius, area);
        break;
    }
    case Shape::ConvexMesh:
    case Shape::TriangleMesh: {
        if (!shape.mesh)
            return;
        const auto& mesh = *shape.mesh;
        // A mirroring scale turns the winding inside out.
        const bool mirrored = ((shape.scale.x < 0.f) != (shape.scale.y < 0.f)) != (shape.scale.z < 0.f);
        // Rounds down to whole triangles, so 10 indices are read as 9.
        const size_t count = mesh.indices.size() / 3 * 3;
        for (size_t i = 0; i < count; i += 3) {
            const int32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
            const auto n = static_cast<int32_t>(mesh.vertices.size());
            // One bad index skips its triangle, and the rest of the mesh is still added.
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n)
                continue;
            const Vector3 v0 = shape.MeshVertexToWorld(mesh.vertices[i0]);
            const Vector3 v1 = shape.MeshVertexToWorld(mesh.vertices[i1]);
            const Vector3 v2 = shape.MeshVertexToWorld(mesh.vertices[i2]);
            // Swapping two corners restores the outward winding. An odd number of negative scales
            // mirrors: (-1, 1, 1) does, (-1, -1, 1) does not.
            if (mirrored)
                AddTriangle(v0, v2, v1, area);
            else
                AddTriangle(v0, v1, v2, area);
        }
        break;
    }
    }
}

// Indices are shifted by the vertex count from before the insertion: with 6 vertices here, index 2
// of `other` becomes 8. `other` must be a different object, as a vector cannot take in its own
// range.
void NavGeometry::Append(const NavGeometry& other) {
    const int base = static_cast<int>(verts.size() / 3);
    verts.insert(verts.end(), other.verts.begin(), other.verts.end());
    for (int index : other.tris)
        tris.push_back(base + index);
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

// With no vertices it returns false and leaves both outputs unwritten, so callers must test the
// result first.
bool NavGeometry::GetBounds(float* bmin, float* bmax) const {
    if (verts.empty())
        return false;
    for (int k = 0; k < 3; ++k)
        bmin[k] = bmax[k] = verts[k];
    for (size_t i = 0; i < verts.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], verts[i + k]);
            bmax[k] = std::max(bmax[k], verts[i + k]);
        }
    return true;
}

} // namespace engine::detail
