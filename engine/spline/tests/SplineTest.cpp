/*
 * Checks the curve maths of a spline on its own, with no container or transform object involved.
 * Shapes with known answers, an L, a square and a quarter circle, pin down exact positions,
 * lengths and parameters, while irregular curves are tested through properties that must hold on
 * them, such as round trips between distance and parameter. The remaining tests cover degenerate
 * input, roll and size, stale caches after edits, and affine images.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// AutoSmooth is the default here, so tests that rely on straight legs ask for Linear by name.
BezierKnot Knot(Vector3 p, TangentMode mode = TangentMode::AutoSmooth, float size = 1.f) {
    BezierKnot k;
    k.position = p;
    k.mode = mode;
    k.size = size;
    return k;
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// An L of two straight 10-unit legs: every answer is known exactly.
Spline LShape() {
    return Spline({Knot({0, 0, 0}, TangentMode::Linear), Knot({10, 0, 0}, TangentMode::Linear),
                   Knot({10, 0, 10}, TangentMode::Linear)});
}

// Cubic Bezier approximation of a quarter circle of radius 10 around the origin.
Spline QuarterCircle() {
    // The usual handle length for a quarter circle is 4/3 * (sqrt(2) - 1), about 0.5523, times the
    // radius: here about 5.52.
    constexpr float h = 10.f * 0.5522847498f;
    BezierKnot a = Knot({10, 0, 0}, TangentMode::Bezier);
    // Tangents are offsets from their knot, so the inner control points are (10, 0, h) and (h, 0,
    // 10).
    a.tangentOut = {0, 0, h};
    BezierKnot b = Knot({0, 0, 10}, TangentMode::Bezier);
    b.tangentIn = {h, 0, 0};
    return Spline({a, b});
}

TEST(SplineTest, EvaluatesKnownPointsOfAStraightLShape) {
    const Spline s = LShape();
    struct Case {
        float t;
        Vector3 position;
        Vector3 tangent;
    };
    // Each leg takes half of the range, so t = 0.25 is halfway along the first. At the corner, t =
    // 0.5, the tangent is already that of the leg being entered. Parameters outside 0 to 1, such
    // as -3 and 7, clamp to the ends of an open spline.
    const Case cases[] = {
        {0.f, {0, 0, 0}, {1, 0, 0}},    {0.25f, {5, 0, 0}, {1, 0, 0}}, {0.5f, {10, 0, 0}, {0, 0, 1}},
        {0.75f, {10, 0, 5}, {0, 0, 1}}, {1.f, {10, 0, 10}, {0, 0, 1}}, {-3.f, {0, 0, 0}, {1, 0, 0}},
        {7.f, {10, 0, 10}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const SplineSample sample = s.Evaluate(c.t);
        ExpectNear(sample.position, c.position);
        ExpectNear(sample.tangent, c.tangent);
        ExpectNear(sample.up, Vector3::Up());
    }
    EXPECT_NEAR(s.GetLength(), 20.f, 1e-4f);
    EXPECT_EQ(s.segmentCount(), 2);
    EXPECT_FLOAT_EQ(s.KnotToT(1), 0.5f);
}

TEST(SplineTest, BezierQuarterCircleHasTheArcLength) {
    const Spline s = QuarterCircle();
    // The cubic deviates from the true circle by ~0.03 %, far inside this tolerance.
    EXPECT_NEAR(s.GetLength(), 10.f * 3.14159265f / 2.f, 0.01f);
    // Steps of 0.125 add up exactly in binary floating point, so the loop does reach t = 1.
    for (float t = 0.f; t <= 1.f; t += 0.125f)
        EXPECT_NEAR(s.EvaluatePosition(t).Magnitude(), 10.f, 0.003f) << t;
}

TEST(SplineTest, AutoSmoothPassesThroughKnotsWithContinuousDirection) {
    const Spline s({Knot({0, 0, 0}), Knot({4, 0, 3}), Knot({10, 0, 0}), Knot({12, 2, 8})});
    for (int i = 0; i < s.knotCount(); ++i)
        ExpectNear(s.EvaluatePosition(s.KnotToT(i)), s.knot(i).position);
    // The end knots are left out because an open spline has a curve on only one side of them.
    for (int i = 1; i < s.knotCount() - 1; ++i) {
        const float t = s.KnotToT(i);
        const Vector3 before = s.EvaluateTangent(t - 1e-4f).Normalized();
        const Vector3 after = s.EvaluateTangent(t + 1e-4f).Normalized();
        // A dot product of 0.9999 allows a turn of about 0.8 degrees across the knot, enough for
        // the curve's own bending over the small step.
        EXPECT_GT(Vector3::Dot(before, after), 0.9999f) << "kink at knot " << i;
    }
}

TEST(SplineTest, ClosedSplineWrapsParameterAndDistance) {
    Spline s({Knot({0, 0, 0}, TangentMode::Linear), Knot({10, 0, 0}, TangentMode::Linear),
              Knot({10, 0, 10}, TangentMode::Linear), Knot({0, 0, 10}, TangentMode::Linear)},
             true);
    // Closing adds a segment from the last knot back to the first, so four knots give four
    // segments instead of three.
    EXPECT_EQ(s.segmentCount(), 4);
    EXPECT_NEAR(s.GetLength(), 40.f, 1e-3f);
    // Only the fraction of t counts on a closed spline: 1 wraps to knot 0, 1.25 to 0.25 at knot 1,
    // and -0.25 to 0.75 at knot 3.
    ExpectNear(s.EvaluatePosition(1.f), {0, 0, 0});
    ExpectNear(s.EvaluatePosition(1.25f), {10, 0, 0});
    ExpectNear(s.EvaluatePosition(-0.25f), {0, 0, 10});
    // t = 0.875 is 35 of 40 units. Adding 10 gives 45, which wraps to 5, or t = 0.125; the next
    // line makes the same trip backwards.
    EXPECT_NEAR(s.Travel(0.875f, 10.f), 0.125f, 1e-4f);
    EXPECT_NEAR(s.Travel(0.125f, -10.f), 0.875f, 1e-4f);
    // 50 units is one full lap plus 10, a quarter of the loop.
    EXPECT_NEAR(s.DistanceToT(50.f), 0.25f, 1e-4f);
}

TEST(SplineTest, DistanceAndParameterConvertBothWays) {
    const Spline s({Knot({0, 0, 0}), Knot({3, 1, 7}), Knot({-2, 0, 12}), Knot({6, -1, 20})});
    const float length = s.GetLength();
    // Starts below 0 so that the strict increase also holds for the first result, t = 0.
    float previous = -1.f;
    for (int i = 0; i <= 20; ++i) {
        const float d = length * static_cast<float>(i) / 20.f;
        const float t = s.DistanceToT(d);
        EXPECT_GT(t, previous);
        previous = t;
        EXPECT_NEAR(s.TToDistance(t), d, 1e-3f) << d;
    }
    // On an open spline distances beyond either end clamp instead of wrapping.
    EXPECT_FLOAT_EQ(s.DistanceToT(-5.f), 0.f);
    EXPECT_FLOAT_EQ(s.DistanceToT(length + 5.f), 1.f);
    // Length between two parameters does not depend on their order and is never negated.
    EXPECT_NEAR(s.CalculateLength(0.8f, 0.3f), s.CalculateLength(0.3f, 0.8f), 1e-6f);
    EXPECT_NEAR(s.CalculateLength(0.f, 0.4f) + s.CalculateLength(0.4f, 1.f), length, 1e-3f);
}

TEST(SplineTest, TravelMovesByArcLengthAndClampsOpenEnds) {
    const Spline s = LShape();
    struct Case {
        float from, distance, expected;
    };
    // The L is 20 units long. From 0.25, at 5 units, 5 more reach the corner at 0.5; from 0.5,
    // going back 7.5 leaves 2.5 units, or 0.125. Moves past an end stop there, and a zero move
    // returns its start.
    const Case cases[] = {
        {0.25f, 5.f, 0.5f},  {0.f, 15.f, 0.75f}, {0.5f, 100.f, 1.f}, {0.5f, -7.5f, 0.125f},
        {0.25f, -50.f, 0.f}, {1.f, 1.f, 1.f},    {0.3f, 0.f, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(s.Travel(c.from, c.distance), c.expected, 1e-4f) << c.from << " + " << c.distance;
}

TEST(SplineTest, NearestPointOnKnownShapes) {
    const Spline l = LShape();
    struct Case {
        Vector3 point;
        float t;
        Vector3 nearest;
    };
    // The points cover a projection inside each leg, one beyond each end, and one outside the
    // corner, where (13, 1, -4) is nearest to the corner itself at t = 0.5.
    const Case cases[] = {
        {{5, 3, -2}, 0.25f, {5, 0, 0}},  {{12, 0, 5}, 0.75f, {10, 0, 5}}, {{-4, 0, 0}, 0.f, {0, 0, 0}},
        {{10, 0, 30}, 1.f, {10, 0, 10}}, {{13, 1, -4}, 0.5f, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const SplineNearest n = l.GetNearestPoint(c.point);
        EXPECT_NEAR(n.t, c.t, 1e-4f);
        ExpectNear(n.position, c.nearest, 1e-3f);
        EXPECT_NEAR(n.distance, Vector3::Distance(c.point, c.nearest), 1e-3f);
    }

    // Points pushed out radially from the quarter circle project back onto it.
    const Spline arc = QuarterCircle();
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
        const Vector3 on = arc.EvaluatePosition(t);
        // Scaling by 1.3 moves the point along the radius, which is at right angles to the arc, so
        // the same t stays nearest and the distance is 0.3 of the radius, about 3.
        const SplineNearest n = arc.GetNearestPoint(on * 1.3f);
        EXPECT_NEAR(n.t, t, 1e-3f);
        EXPECT_NEAR(n.distance, on.Magnitude() * 0.3f, 1e-2f);
    }
}

TEST(SplineTest, NearestPointIsExactOnATwistingCurve) {
    const Spline s({Knot({0, 0, 0}), Knot({5, 2, 5}), Knot({0, 4, 10}), Knot({-5, 2, 5}), Knot({0, 0, 20})});
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.f;
        // Each probe lies on the curve, so the distance must come out as 0. Checking t as well
        // catches a search that settles on a different stretch.
        const SplineNearest n = s.GetNearestPoint(s.EvaluatePosition(t));
        EXPECT_NEAR(n.distance, 0.f, 1e-3f) << t;
        EXPECT_NEAR(n.t, t, 1e-3f);
    }
}

TEST(SplineTest, DegenerateSplinesGiveFiniteAnswers) {
    const Spline empty;
    EXPECT_EQ(empty.EvaluatePosition(0.5f), Vector3::Zero());
    EXPECT_FLOAT_EQ(empty.GetLength(), 0.f);
    EXPECT_TRUE(std::isinf(empty.GetNearestPoint({1, 2, 3}).distance));
    // With no curve to move along, the start parameter comes back as it was.
    EXPECT_FLOAT_EQ(empty.Travel(0.4f, 10.f), 0.4f);

    const Spline single({Knot({1, 2, 3}, TangentMode::AutoSmooth, 3.f)});
    // A single knot acts as a point: any t gives its position and size.
    EXPECT_EQ(single.EvaluatePosition(0.7f), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(single.Evaluate(0.7f).size, 3.f);
    EXPECT_NEAR(single.GetNearestPoint({1, 2, 7}).distance, 4.f, 1e-5f);

    // Coincident knots stall the curve; directions and lengths must stay finite.
    const Spline stacked({Knot({0, 0, 0}), Knot({0, 0, 0}), Knot({0, 0, 5})});
    for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
        const SplineSample sample = stacked.Evaluate(t);
        EXPECT_TRUE(std::isfinite(sample.tangent.x) && std::isfinite(sample.up.y)) << t;
        // A stalled curve has no derivative to normalise, yet the tangent must still be of unit
        // length.
        EXPECT_NEAR(sample.tangent.Magnitude(), 1.f, 1e-4f);
    }
    // The coincident pair adds nothing, so only the 5 units to the last knot count.
    EXPECT_NEAR(stacked.GetLength(), 5.f, 1e-3f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Spline l = LShape();
    // NaN slips through ordinary comparisons, so a plain clamp may not stop it. The position must
    // stay finite and a NaN distance must leave the start parameter in place.
    EXPECT_EQ(l.EvaluatePosition(nan), Vector3::Zero());
    EXPECT_FLOAT_EQ(l.Travel(0.25f, nan), 0.25f);
}

TEST(SplineTest, UpFollowsKnotRollAndSizeInterpolates) {
    BezierKnot a = Knot({0, 0, 0}, TangentMode::Linear, 2.f);
    BezierKnot b = Knot({0, 0, 10}, TangentMode::Linear, 4.f);
    // The segment runs along the forward axis, so this rotation is a pure roll: it turns up by 90
    // degrees and leaves the tangent alone.
    a.rotation = b.rotation = Quaternion::AngleAxis(90.f, Vector3::Forward());
    const Spline s({a, b});
    const SplineSample mid = s.Evaluate(0.5f);
    ExpectNear(mid.up, a.rotation * Vector3::Up());
    EXPECT_NEAR(Vector3::Dot(mid.up, mid.tangent), 0.f, 1e-5f);
    // Halfway between sizes 2 and 4.
    EXPECT_FLOAT_EQ(mid.size, 3.f);
}

TEST(SplineTest, EditsInvalidateCachedLengthAndProjection) {
    Spline s = LShape();
    // Asking for the length before the edit matters: it fills any cached value that the edit then
    // has to discard.
    ASSERT_NEAR(s.GetLength(), 20.f, 1e-4f);
    const uint64_t before = s.version();
    s.SetKnot(2, Knot({10, 0, 30}, TangentMode::Linear));
    EXPECT_GT(s.version(), before);
    // The second leg grows from 10 to 30 units, for a total of 10 + 30.
    EXPECT_NEAR(s.GetLength(), 40.f, 1e-3f);
    // This point lies only on the lengthened leg; a projection onto the old curve would stop at z
    // = 10 and report 15.
    EXPECT_NEAR(s.GetNearestPoint({10, 0, 25}).distance, 0.f, 1e-3f);

    Spline copy;
    copy = s;
    EXPECT_NEAR(copy.GetLength(), 40.f, 1e-3f);
}

TEST(SplineTest, AffineImageMatchesTransformedPoints) {
    const Spline s({Knot({0, 0, 0}), Knot({3, 1, 7}), Knot({-2, 0, 12})});
    const Quaternion r = Quaternion::Euler(0.f, 90.f, 0.f);
    const Matrix4x4 m = Matrix4x4::TRS({5, 1, -2}, r, {2, 2, 2});
    const Spline w = s.Transformed(m, r);
    for (float t = 0.f; t <= 1.f; t += 0.1f)
        ExpectNear(w.EvaluatePosition(t), m.MultiplyPoint3x4(s.EvaluatePosition(t)), 1e-3f);
    // The scale is uniform, so arc length grows by the same factor of 2; with unequal axes no
    // single factor would hold.
    EXPECT_NEAR(w.GetLength(), 2.f * s.GetLength(), 1e-3f);
}

} // namespace
} // namespace engine
