/*
 * Checks the box, ray, plane and rectangle types against small shapes whose answers can be worked
 * out by hand. Tests share no state and can run in any order, but within a test a shape is often
 * changed in place, so later expectations depend on the earlier calls. The two ray tests run a
 * table of named cases through one loop, and the name is printed when a case fails.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/tests/MathAsserts.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Near;

TEST(BoundsShape, ContainsEncapsulateIntersects) {
    Bounds b{{0, 0, 0}, {2, 4, 6}};
    EXPECT_EQ(b.extents, Vector3(1, 2, 3)) << "constructor takes the full size";
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_TRUE(b.Contains({1, 2, 3})) << "surface counts as inside";
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

    // Only the x maximum has to move: y = 0 and z = 0 already lie within the box, so the other
    // sides stay put.
    b.Encapsulate(Vector3{5, 0, 0});
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    // This box is centred at y = 10 with height 2, so it reaches from 9 to 11 and lifts the
    // maximum to 11.
    b.Encapsulate(Bounds{{0, 10, 0}, {2, 2, 2}});
    EXPECT_EQ(b.max().y, 11.f);

    Bounds a{{0, 0, 0}, {2, 2, 2}};
    EXPECT_TRUE(a.Intersects(Bounds{{2, 0, 0}, {2, 2, 2}})) << "touching faces";
    EXPECT_FALSE(a.Intersects(Bounds{{2.1f, 0, 0}, {2, 2, 2}}));
    EXPECT_EQ(a.ClosestPoint({5, 0.5f, -9}), Vector3(1, 0.5f, -1));
    EXPECT_EQ(a.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f));
    // The nearest face is at x = 1, two units from the point, and the result is that distance
    // squared.
    EXPECT_FLOAT_EQ(a.SqrDistance({3, 0, 0}), 4.f);
    // The amount is added to the full size, 2 + 2 = 4, and not to each side.
    a.Expand(2.f);
    EXPECT_EQ(a.size(), Vector3(4, 4, 4));
}

TEST(BoundsRay, IntersectRayCases) {
    const Bounds box{{0, 0, 10}, {2, 2, 2}};
    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float distance;
    };
    // The box covers z from 9 to 11 and x and y from -1 to 1. Distances are in world units along
    // the normalised direction, so the diagonal ray covers 4 units in both x and z and reports 4 *
    // sqrt(2). A ray starting inside reports the entry point behind it, hence -1.
    const Case cases[] = {
        {"straight ahead", Ray({0, 0, 0}, {0, 0, 1}), true, 9.f},
        {"unnormalised direction", Ray({0, 0, 0}, {0, 0, 5}), true, 9.f},
        {"misses to the side", Ray({3, 0, 0}, {0, 0, 1}), false, 0.f},
        {"box behind", Ray({0, 0, 20}, {0, 0, 1}), false, 0.f},
        {"starts inside", Ray({0, 0, 10}, {1, 0, 0}), true, -1.f},
        {"diagonal", Ray({-5, 0, 5}, {1, 0, 1}), true, std::sqrt(2.f) * 4.f},
        {"grazes an edge", Ray({1, 1, 0}, {0, 0, 1}), true, 9.f},
        {"parallel outside slab", Ray({0, 2, 0}, {0, 0, 1}), false, 0.f},
    };
    for (const auto& c : cases) {
        // The odd starting value reveals whether a miss writes to the output.
        float d = 123.f;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit) << c.what;
        if (c.hit)
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.what;
        else
            EXPECT_EQ(d, 123.f) << c.what << ": distance written on a miss";
        EXPECT_EQ(box.IntersectRay(c.ray), c.hit) << c.what;
    }
}

TEST(RayBasics, DirectionIsNormalised) {
    Ray r({1, 1, 1}, {0, 3, 0});
    EXPECT_EQ(r.direction, Vector3::Up());
    EXPECT_EQ(r.GetPoint(2.f), Vector3(1, 3, 1));
}

TEST(PlaneBasics, DistancesAndClosestPoint) {
    // The normal is scaled to unit length and the distance is minus its dot product with the
    // point, here -5.
    Plane p(Vector3{0, 2, 0}, Vector3{0, 5, 0});
    EXPECT_EQ(p.normal, Vector3::Up());
    EXPECT_FLOAT_EQ(p.distance, -5.f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3, 8, 1}), 3.f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3, 1, 1}), -4.f);
    EXPECT_EQ(p.ClosestPointOnPlane({3, 8, 1}), Vector3(3, 5, 1));
    EXPECT_TRUE(p.GetSide({0, 6, 0}));
    EXPECT_FALSE(p.SameSide({0, 6, 0}, {0, 4, 0}));

    p.Translate({0, 2, 0});
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 7, 0}), 0.f) << "moved up with the translation";
    // The plane now sits at y = 7, so y = 10 is 3 in front of it, and flipping the normal negates
    // that.
    EXPECT_FLOAT_EQ(p.Flipped().GetDistanceToPoint({0, 10, 0}), -3.f);

    // Clockwise winding seen from above gives an upward normal in this left-handed space.
    Plane tri(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{1, 0, 0});
    EXPECT_TRUE(Near(tri.normal, Vector3::Up()));
}

TEST(PlaneBasics, RaycastCases) {
    const Plane ground(Vector3::Up(), Vector3::Zero());
    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float enter;
    };
    // Unlike the box test, the distance is checked on a miss too: a plane behind the ray gives a
    // negative value, and a parallel ray gives 0.
    const Case cases[] = {
        {"straight down", Ray({0, 5, 0}, {0, -1, 0}), true, 5.f},
        {"slanted", Ray({0, 3, 0}, {0, -1, 1}), true, 3.f * std::sqrt(2.f)},
        {"from below going up", Ray({0, -2, 0}, {0, 1, 0}), true, 2.f},
        {"plane behind", Ray({0, 5, 0}, {0, 1, 0}), false, -5.f},
        {"parallel", Ray({0, 5, 0}, {1, 0, 0}), false, 0.f},
    };
    for (const auto& c : cases) {
        float enter = 99.f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.what;
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.what;
    }
}

TEST(RectShape, EdgesContainsOverlaps) {
    Rect r{1, 2, 4, 3};
    EXPECT_EQ(r.xMax(), 5.f);
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_TRUE(r.Contains({1, 2})) << "min edge inclusive";
    EXPECT_FALSE(r.Contains({5, 3})) << "max edge exclusive";
    EXPECT_TRUE(r.Overlaps({4, 4, 2, 2}));
    EXPECT_FALSE(r.Overlaps({5, 2, 1, 1})) << "touching edges do not overlap";
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);
    // A negative size extends towards lower coordinates, so this covers 3 to 5 on both axes.
    Rect neg{5, 5, -2, -2};
    EXPECT_EQ(neg.xMin(), 3.f);
    EXPECT_TRUE(neg.Contains({4, 4}));
    // Moving the left edge keeps the right edge at 5, so the width grows from 4 to 5.
    r.SetXMin(0);
    EXPECT_EQ(r.width, 5.f);
    EXPECT_EQ(r.xMax(), 5.f);
}

} // namespace
} // namespace engine
