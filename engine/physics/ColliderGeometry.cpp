/*
 * Answers the geometric queries on a collider shape (world box, containment, nearest point), each
 * through a switch on `shape`. Boxes are solved in their own frame by undoing the rotation,
 * capsules are reduced to the segment from CapsuleSegment plus a radius, and meshes are walked
 * through MeshVertexToWorld. ClosestPoint relies on Contains to spot points inside a convex mesh.
 * No result is kept, so mesh queries transform the vertices again on every call.
 */
#include "engine/physics/ColliderGeometry.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Values other than 0 and 2 give the Y axis.
Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::Right() : (axis == 2 ? Vector3::Forward() : Vector3::Up());
}

// Projects p onto the line ab and clamps the parameter to the segment. With a = (0,0,0), b =
// (0,2,0) and p = (1,3,0), t = 6 / 4 = 1.5 clamps to 1 and the result is b.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // A capsule with zero half height has a == b; returning early avoids dividing by zero.
    if (len2 <= 1e-12f)
        return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Corner and edge regions are ruled out first, so the final step runs only when p projects
    // inside the triangle.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.f && d2 <= 0.f)
        return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3)
        return b;
    // vc, vb and va are unscaled barycentric weights of c, b and a; a weight of zero or less puts
    // p beyond the edge opposite that corner.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f)
        return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Dividing by the sum makes the weights add up to 1; a gets the remainder implicitly.
    float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

} // namespace

Vector3 ColliderGeometry::MeshVertexToWorld(Vector3 local) const {
    // Scale comes before rotation because it acts along the mesh's local axes.
    return position + rotation * Vector3::Scale(local, scale);
}

void ColliderGeometry::CapsuleSegment(Vector3& a, Vector3& b) const {
    // halfHeight stops at the cap centres: with halfHeight 1 and radius 0.5 the capsule is 3 long
    // from tip to tip.
    Vector3 offset = rotation * (AxisVector(axis) * halfHeight);
    a = position - offset;
    b = position + offset;
}

Bounds ColliderGeometry::WorldBounds() const {
    Bounds out;
    switch (shape) {
    case Shape::Box: {
        // Summing the absolute rotated half edges gives the tightest axis-aligned box. Half
        // extents of 1 turned 45 degrees about Z give x and y extents of about 1.414, while z
        // stays 1.
        Vector3 ex = Abs(rotation * Vector3(halfExtents.x, 0.f, 0.f)) +
                     Abs(rotation * Vector3(0.f, halfExtents.y, 0.f)) +
                     Abs(rotation * Vector3(0.f, 0.f, halfExtents.z));
        out.center = position;
        out.extents = ex;
        return out;
    }
    case Shape::Sphere:
        out.center = position;
        out.extents = Vector3(radius, radius, radius);
        return out;
    case Shape::Capsule: {
        Vector3 a, b;
        CapsuleSegment(a, b);
        Vector3 r(radius, radius, radius);
        // The rotation may place either end lower on an axis, so both are compared before the
        // radius is added.
        out.SetMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
        return out;
    }
    case Shape::ConvexMesh:
    case Shape::TriangleMesh: {
        if (!mesh || mesh->vertices.empty()) {
            out.center = position;
            return out;
        }
        // Starting from a real vertex keeps the world origin out of the box when the mesh lies
        // away from it.
        Vector3 mn = MeshVertexToWorld(mesh->vertices[0]), mx = mn;
        for (const Vector3& v : mesh->vertices) {
            Vector3 w = MeshVertexToWorld(v);
            mn = Vector3::Min(mn, w);
            mx = Vector3::Max(mx, w);
        }
        out.SetMinMax(mn, mx);
        return out;
    }
    }
    return out;
}

bool ColliderGeometry::Contains(Vector3 p) const {
    switch (shape) {
    case Shape::Box: {
        Vector3 l = Quaternion::Inverse(rotation) * (p - position);
        // Lets points on a face still count as inside after rounding in the inverse rotation.
        const float eps = 1e-5f;
        return std::fabs(l.x) <= halfExtents.x + eps && std::fabs(l.y) <= halfExtents.y + eps &&
               std::fabs(l.z) <= halfExtents.z + eps;
    }
    case Shape::Sphere:
        return (p - position).SqrMagnitude() <= radius * radius + 1e-8f;
    case Shape::Capsule: {
        Vector3 a, b;
        CapsuleSegment(a, b);
        return (p - ClosestOnSegment(p, a, b)).SqrMagnitude() <= radius * radius + 1e-8f;
    }
    case Shape::ConvexMesh: {
        if (!mesh || mesh->triangleCount() == 0)
            return false;
        // Hull triangles face outwards; inside means behind every face plane.
        Vector3 centroid;
        // The vertex average lies within a convex hull, so it can tell which side of each face is
        // inside.
        for (const Vector3& v : mesh->vertices)
            centroid += MeshVertexToWorld(v);
        centroid /= static_cast<float>(mesh->vertices.size());
        const auto& idx = mesh->indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vector3 a = MeshVertexToWorld(mesh->vertices[static_cast<size_t>(idx[t])]);
            Vector3 b = MeshVertexToWorld(mesh->vertices[static_cast<size_t>(idx[t + 1])]);
            Vector3 c = MeshVertexToWorld(mesh->vertices[static_cast<size_t>(idx[t + 2])]);
            Vector3 n = Vector3::Cross(b - a, c - a);
            // Turns the normal away from the centroid, so the test holds even when a negative
            // scale mirrors the winding.
            if (Vector3::Dot(n, centroid - a) > 0.f)
                n = -n;
            // n is not normalised, so the tolerance is multiplied by its length to stay a distance
            // of 1e-5.
            if (Vector3::Dot(n, p - a) > 1e-5f * n.Magnitude())
                return false;
        }
        return true;
    }
    case Shape::TriangleMesh:
        return false;
    }
    return false;
}

Vector3 ColliderGeometry::ClosestPoint(Vector3 p) const {
    switch (shape) {
    case Shape::Box: {
        Quaternion inv = Quaternion::Inverse(rotation);
        Vector3 l = inv * (p - position);
        Vector3 c{Mathf::Clamp(l.x, -halfExtents.x, halfExtents.x),
                  Mathf::Clamp(l.y, -halfExtents.y, halfExtents.y),
                  Mathf::Clamp(l.z, -halfExtents.z, halfExtents.z)};
        // Returns p itself rather than a copy rounded by the trip through local space.
        if (c == l)
            return p;
        return position + rotation * c;
    }
    case Shape::Sphere: {
        Vector3 d = p - position;
        float len = d.Magnitude();
        // Also catches p at the centre, where len is 0 and the division below would fail.
        if (len <= radius)
            return p;
        return position + d * (radius / len);
    }
    case Shape::Capsule: {
        Vector3 a, b;
        CapsuleSegment(a, b);
        Vector3 q = ClosestOnSegment(p, a, b);
        Vector3 d = p - q;
        float len = d.Magnitude();
        if (len <= radius)
            return p;
        return q + d * (radius / len);
    }
    case Shape::ConvexMesh:
    case Shape::TriangleMesh: {
        if (!mesh || mesh->triangleCount() == 0)
            return position;
        // Only the hull is solid; without this test an inside point would be moved to the nearest
        // face.
        if (shape == Shape::ConvexMesh && Contains(p))
            return p;
        Vector3 best = p;
        float bestD = std::numeric_limits<float>::infinity();
        const auto& idx = mesh->indices;
        // Tests every triangle, so the cost grows with the mesh; squared distances are enough for
        // ranking.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vector3 a = MeshVertexToWorld(mesh->vertices[static_cast<size_t>(idx[t])]);
            Vector3 b = MeshVertexToWorld(mesh->vertices[static_cast<size_t>(idx[t + 1])]);
            Vector3 c = MeshVertexToWorld(mesh->vertices[static_cast<size_t>(idx[t + 2])]);
            Vector3 q = ClosestOnTriangle(p, a, b, c);
            float d = (q - p).SqrMagnitude();
            if (d < bestD) {
                bestD = d;
                best = q;
            }
        }
        return best;
    }
    }
    return p;
}

} // namespace engine
