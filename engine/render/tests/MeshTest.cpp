/*
 * Checks the built-in primitive shapes and the rules for editing a mesh. Each primitive is built
 * and measured, and its triangles are tested for facing outward. Hand-made meshes then show which
 * index lists are refused, how sub-meshes join into one list and how several meshes are combined.
 */
#include "engine/render/Mesh.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PrimitiveMeshesTest, SizesAndOutwardFacingTriangles) {
    // Full extents along each axis. Plane and Quad are flat, so one of their sizes is 0.
    struct Case {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
        {PrimitiveType::Cone, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrimitiveMeshes::Name(c.type));
        auto m = PrimitiveMeshes::Build(c.type);
        const Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(m->bounds().center.y, 0.f, 1e-3f);
        // There must be one normal per vertex, because the loop below looks up both with the same
        // index.
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        const auto tris = m->triangles();
        ASSERT_FALSE(tris.empty());
        // Clockwise from the front: the face normal from the winding agrees with the vertex normals.
        int wrong = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const Vector3 a = m->vertices()[tris[i]], b = m->vertices()[tris[i + 1]],
                          d = m->vertices()[tris[i + 2]];
            // With this order of operands the result points towards the side from which the
            // corners run clockwise. For (0,0,0), (0,1,0), (1,0,0) it is (0,1,0) x (1,0,0) =
            // (0,0,-1), towards a viewer looking along +Z.
            const Vector3 face = Vector3::Cross(b - a, d - a);
            // The length of the cross product is twice the triangle's area. Slivers with almost
            // none have no usable direction and would give a random sign.
            if (face.SqrMagnitude() < 1e-12f)
                continue; // pole slivers
            // The sum is not normalized, since only the sign of the dot product matters.
            const Vector3 n = m->normals()[tris[i]] + m->normals()[tris[i + 1]] + m->normals()[tris[i + 2]];
            if (Vector3::Dot(face, n) <= 0.f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // The quad faces the default camera (which looks along +Z).
    EXPECT_EQ(PrimitiveMeshes::Build(PrimitiveType::Quad)->normals()[0], Vector3::Back());
}

TEST(MeshTest, BadTriangleListsAreRefusedAndKeepTheOldOnes) {
    // Captures the log for this scope, so the refusals can be checked without an engine fixture.
    ScopedLogCapture log;
    Mesh m("Bad");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    // Three ways to be refused: index 3 with only three vertices, two indices that make no whole
    // triangle, and a sub-mesh number beyond those the mesh has.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 2));
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh 'Bad'"));
}

TEST(MeshTest, SubMeshesAndCombining) {
    auto cube = PrimitiveMeshes::Build(PrimitiveType::Cube);
    Mesh rounded("RoundedCube");
    rounded.SetVertices(cube->vertices());
    // The count is set before the lists, because a list for a sub-mesh that does not exist is
    // refused.
    rounded.SetSubMeshCount(3);
    const auto all = cube->triangles();
    // Each cut falls on a multiple of three, so no triangle is split: 12 indices are four
    // triangles.
    rounded.SetTriangles(std::vector<int>(all.begin(), all.begin() + 12), 0);
    rounded.SetTriangles(std::vector<int>(all.begin() + 12, all.begin() + 24), 1);
    rounded.SetTriangles(std::vector<int>(all.begin() + 24, all.end()), 2);
    EXPECT_EQ(rounded.subMeshCount(), 3);
    // triangles() joins the sub-meshes in order, so the three slices give back the original list.
    EXPECT_EQ(rounded.triangles(), all);

    auto shared = std::shared_ptr<const Mesh>(cube);
    Mesh combined;
    // Each entry names a mesh, a sub-mesh and a transform, and the same mesh may appear twice.
    // Unit cubes centred at x = -2 and 2 span -2.5 to 2.5, hence the width of 5 around 0.
    combined.CombineMeshes(
        {{shared, 0, Matrix4x4::Translate({-2, 0, 0})}, {shared, 0, Matrix4x4::Translate({2, 0, 0})}});
    EXPECT_EQ(combined.vertices().size(), 2 * cube->vertices().size());
    EXPECT_EQ(combined.triangles().size(), 2 * all.size());
    EXPECT_NEAR(combined.bounds().size().x, 5.f, 1e-4f);
    EXPECT_NEAR(combined.bounds().center.x, 0.f, 1e-4f);
}

} // namespace
} // namespace engine
