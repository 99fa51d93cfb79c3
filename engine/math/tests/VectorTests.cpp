/*
 * Checks the two, three and four component vectors: constants and indexing, comparison, angles,
 * projection, motion and conversions. Exact equality is used where the arithmetic should give
 * exact floats, and Near where roots or trigonometry bring in rounding. The damping test runs many
 * frames and carries value and velocity from one call to the next, so its steps depend on each
 * other.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/tests/MathAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace engine {
namespace {

using testing::Near;

TEST(Vector3Basics, LeftHandedCrossAndConstants) {
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
    EXPECT_EQ(Vector3(1, 2, 3)[2], 3.f);
    Vector3 v;
    // The index is checked before anything is written, and a negative index is refused as well.
    EXPECT_THROW(v[3] = 1.f, std::out_of_range);
    EXPECT_THROW((void)Vector2()[-1], std::out_of_range);
}

TEST(Vector3Basics, EqualityIsExactApproximatelyIsNot) {
    // The gap of about 1e-6 is several float steps at 3, so the two values really differ in
    // memory.
    Vector3 a{1, 2, 3}, b{1, 2, 3.000001f};
    EXPECT_NE(a, b);
    EXPECT_TRUE(Vector3::Approximately(a, b));
    EXPECT_FALSE(Vector3::Approximately(a, {1, 2, 3.1f}));
    EXPECT_TRUE(Vector3::Approximately(a, {1, 2, 3.1f}, 0.2f));
}

TEST(Vector3Basics, NormalizeTinyVectorGivesZero) {
    // Dividing by such a tiny length would blow rounding noise up into a direction, so the result
    // is zero.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}));
    Vector3 v{0, 5, 0};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Up());
}

TEST(Vector3Angles, SignedAngleSignFollowsAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    // The angle is measured between the two vectors and the axis only picks its sign, so reversing
    // the axis flips it. For opposite vectors the cross product is zero and the result is +180. A
    // zero vector gives 0.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90.f}, // turning right about up is positive
        {Vector3::Forward(), Vector3::Left(), Vector3::Up(), -90.f},
        {Vector3::Forward(), Vector3::Right(), Vector3::Down(), -90.f},
        {Vector3::Forward(), Vector3(1, 0, 1), Vector3::Up(), 45.f},
        {Vector3::Forward(), Vector3::Back(), Vector3::Up(), 180.f},
        {Vector3::Forward(), Vector3::Forward(), Vector3::Up(), 0.f},
        // The axis need not be perpendicular; only the sign of Dot(axis, cross) matters.
        {Vector3::Forward(), Vector3::Left(), Vector3(0.2f, 1, 0.3f), -90.f},
        {Vector3::Zero(), Vector3::Right(), Vector3::Up(), 0.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f)
            << c.from << " -> " << c.to;
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.f, 1e-3f);
    // In 2D a counter-clockwise turn is positive, here from right to up.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.f, 1e-3f);
}

TEST(Vector3Projection, ProjectReflectClamp) {
    // The axis need not have unit length: the dot product 8 over the squared length 4 gives 2,
    // times (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    // The part along the normal is turned round: -1 becomes 1, and x is untouched.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2), {0, 2, 0}));
    // Clamping only shortens, so a vector already under the limit keeps its length.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2), {0, 1, 0}));
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
}

TEST(Vector3Motion, MoveTowardsLerpAndSlerp) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The target is about 1.41 away, less than the step of 5, so it is returned without rounding
    // error.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), Vector3(1, 1, 0)) << "lands exactly";
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 3.f), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 2, 2}, -1.f), Vector3(-2, -2, -2));
    EXPECT_TRUE(
        Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f), Vector3(1, 0, 1).Normalized()));
    // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, pointing
    // at 45 degrees.
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 2}, {4, 0, 0}, 0.5f), Vector3(1, 0, 1).Normalized() * 3.f));
    // Opposite directions leave the turning plane open, so only the length and the right angle to
    // the start are checked.
    Vector3 half = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1.f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::Forward()), 0.f, 1e-4f);
    // The turn limit is in radians while Angle reports degrees, hence the conversion.
    Vector3 turned = Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), 30.f * Mathf::Deg2Rad, 0.f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), turned), 30.f, 1e-2f);
}

TEST(Vector3Motion, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 target{10, -4, 2};
    Vector3 value{-3, 8, 0}, velocity;
    float lastDistance = Vector3::Distance(value, target);
    for (int i = 0; i < 600; ++i) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.25f, Mathf::Infinity, 1.f / 60.f);
        float d = Vector3::Distance(value, target);
        // The distance to the target may not grow from one frame to the next, apart from rounding.
        ASSERT_LE(d, lastDistance + 1e-5f) << "moved away at step " << i;
        lastDistance = d;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
    // Zero delta time (paused game) changes nothing and produces no NaN.
    Vector3 v2 = velocity;
    // The call gets a copy of the velocity, so the original remains for comparison.
    EXPECT_EQ(Vector3::SmoothDamp(value, target, v2, 0.25f, Mathf::Infinity, 0.f), value);
    EXPECT_EQ(v2, velocity);

    Vector2 flat{0, 0}, flatVelocity;
    for (int i = 0; i < 600; ++i)
        flat = Vector2::SmoothDamp(flat, {5, 5}, flatVelocity, 0.2f, Mathf::Infinity, 1.f / 60.f);
    EXPECT_TRUE(Vector2::Approximately(flat, {5, 5}, 1e-3f));
}

TEST(VectorConversions, WidenAndNarrow) {
    Vector3 v3 = Vector2(1, 2);
    EXPECT_EQ(v3, Vector3(1, 2, 0));
    // Narrowing drops z without an explicit cast.
    Vector2 v2 = Vector3(4, 5, 6);
    EXPECT_EQ(v2, Vector2(4, 5));
    Vector4 v4 = Vector3(1, 2, 3);
    // The added w is 0 and not 1, so in homogeneous terms the result is a direction that
    // translation does not move.
    EXPECT_EQ(v4, Vector4(1, 2, 3, 0));
    // All four components count: the root of 1 + 4 + 4 + 16 is 5.
    EXPECT_FLOAT_EQ(Vector4(1, 2, 2, 4).Magnitude(), 5.f);
}

TEST(VectorConversions, PrintsForTestMessages) {
    std::ostringstream os;
    // Whole numbers print without a decimal point, the default stream format for floats.
    os << Vector3(1, 2.5f, -3) << ' ' << Vector2(0, 1);
    EXPECT_EQ(os.str(), "(1, 2.5, -3) (0, 1)");
}

} // namespace
} // namespace engine
