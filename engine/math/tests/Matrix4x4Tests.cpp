/*
 * Checks the 4x4 matrix by comparing it with the same transform worked out through quaternions and
 * vectors, and by undoing it with its inverse. A shared table of position, rotation and scale
 * drives the first two tests. The rest cover singular input, storage order, the projections and
 * LookAt.
 */
#include "engine/math/Matrix4x4.h"
#include "engine/math/tests/MathAsserts.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

// Compares element by element with an absolute tolerance, since inverting and multiplying leave
// small rounding errors.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > tol)
            return false;
    return true;
}

struct TrsCase {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};

// The cases go from identity to a plain yaw, a mixed rotation with uneven scale, and a mirrored x
// axis. Scales must stay non-zero, because the inverse test uses this table too.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 7}, {30, -60, 15}, {2, 3, 0.5f}},
    {{10, -10, 0}, {0, 0, 0}, {-1, 1, 1}},
};

TEST(Matrix4x4Trs, MatchesScaleThenRotateThenTranslate) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
    for (const auto& c : kTrsCases) {
        Quaternion rot = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
        for (Vector3 p : points) {
            // Scale has to come before rotation; with uneven scale the other order gives a
            // different point.
            Vector3 expected = rot * Vector3::Scale(p, c.scale) + c.pos;
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected)) << c.euler;
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected)) << c.euler;
            EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(p, c.scale))) << "no translation";
        }
        EXPECT_TRUE(Near(m.GetPosition(), c.pos));
    }
}

TEST(Matrix4x4Trs, InverseUndoesTheTransform) {
    for (const auto& c : kTrsCases) {
        Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
        Matrix4x4 inv = m.Inverse();
        // Both orders are checked, as a true inverse works from either side.
        EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::Identity())) << c.euler;
        EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::Identity())) << c.euler;
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4({3, -1, 2})), {3, -1, 2}));
    }
}

TEST(Matrix4x4Trs, RotationAndScaleComeBackOut) {
    Quaternion rot = Quaternion::Euler(25, 140, -10);
    // The scale is kept positive because a mirrored matrix can be split into rotation and scale in
    // more than one way.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rot, {2, 0.5f, 4});
    EXPECT_TRUE(SameRotation(m.Rotation(), rot));
    EXPECT_TRUE(Near(m.LossyScale(), {2, 0.5f, 4}));
}

TEST(Matrix4x4Ops, SingularInverseIsZeroAndProductOrder) {
    // Flattening y loses information, so no inverse exists and the zero matrix is returned.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
    EXPECT_FLOAT_EQ(flat.Determinant(), 0.f);

    // (T * S) applies S first: the point is scaled, then moved.
    Matrix4x4 ts = Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({2, 2, 2});
    EXPECT_TRUE(Near(ts.MultiplyPoint3x4({1, 1, 1}), {3, 2, 2}));

    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    Matrix4x4 t = m.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t(r, c), m(c, r));
    // Row 0, column 3 holds the x translation, and columns are stored one after another, so its
    // index is 3 * 4 + 0 = 12.
    EXPECT_EQ(m(0, 3), m.m[12]) << "column-major storage";
}

TEST(Matrix4x4Projection, PerspectiveAndOrthoMapDepthRange) {
    Matrix4x4 p = Matrix4x4::Perspective(60.f, 16.f / 9.f, 0.3f, 100.f);
    // The projection looks down -Z, although Forward is +Z elsewhere. The near plane maps to -1
    // and the far plane to 1 after the divide by w.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100.f}).z, 1.f, 1e-3f);
    // The top edge of the view at distance d is d * tan(fov / 2).
    float d = 10.f, top = d * std::tan(30.f * Mathf::Deg2Rad);
    EXPECT_NEAR(p.MultiplyPoint({0, top, -d}).y, 1.f, 1e-4f);

    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10.f);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -0.1f}), {1, 1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -10.f}), {-1, -1, 1}));
}

TEST(Matrix4x4Projection, LookAtPointsForwardAtTarget) {
    // The offset is (3, 0, 4) with length 5, so forward becomes (0.6, 0, 0.8). The matrix places
    // an object at the eye point and is not a view matrix, which would hold the inverse.
    Matrix4x4 m = Matrix4x4::LookAt({1, 1, 1}, {4, 1, 5}, Vector3::Up());
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), Vector3(3, 0, 4).Normalized()));
    EXPECT_TRUE(Near(m.GetPosition(), {1, 1, 1}));
}

} // namespace
} // namespace engine
