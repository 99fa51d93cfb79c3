#include "engine/math/Quaternion.h"
#include "engine/math/tests/MathAsserts.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

struct DirectionCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionEuler, TurnsDirectionsTheEngineWay) {
    // Left-handed: +Y yaw turns forward to the right, +X pitch tips forward down, +Z roll lifts right up.
    const DirectionCase cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{0, 180, 0}, Vector3::Right(), Vector3::Left()},
        // Z applies first, then X, then Y: roll right up, pitch leaves up... then yaw keeps it up.
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
        // Pitch down then yaw right: forward ends pointing down, unaffected by yaw.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        // Yaw applied last turns the pitched-up forward towards the right.
        {{-45, 90, 0}, Vector3::Forward(), Vector3(0.70710677f, 0.70710677f, 0)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "euler " << c.euler;
}

TEST(QuaternionEuler, ComposesZThenXThenY) {
    const Vector3 angles[] = {{10, 20, 30}, {-50, 170, 80}, {89, -120, 200}, {0, 0, 45}};
    for (Vector3 e : angles) {
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e;
    }
}

TEST(QuaternionEuler, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 out; // canonical angles in [0, 360)
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{30, 45, 60}, {30, 45, 60}}, {{-30, 200, 10}, {330, 200, 10}},
        {{80, 10, 350}, {80, 10, 350}}, {{0, -90, 0}, {0, 270, 0}},   {{45, 720 + 15, 0}, {45, 15, 0}},
    };
    for (const auto& c : cases) {
        Vector3 out = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(Near(out, c.out, 1e-2f)) << "from " << c.in;
    }
}

TEST(QuaternionEuler, GimbalLockStillGivesTheSameRotation) {
    const Vector3 angles[] = {{90, 30, 20}, {-90, 10, 70}, {270, 45, 0}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 out = q.EulerAngles();
        EXPECT_NEAR(out.z, 0.f, 1e-3f) << e;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(out), q, 0.05f)) << e << " gave " << out;
    }
}

TEST(QuaternionLookRotation, MapsForwardAndKeepsUpInPlane) {
    const Vector3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.1f}};
    for (Vector3 f : forwards) {
        Quaternion q = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(q * Vector3::Forward(), f.Normalized())) << f;
        Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, f.Normalized()), 0.f, 1e-5f) << f;
        EXPECT_GT(up.y, 0.f) << "rolled upside down for " << f;
        // Right stays horizontal when the up hint is world up.
        EXPECT_NEAR((q * Vector3::Right()).y, 0.f, 1e-5f) << f;
    }
}

TEST(QuaternionLookRotation, DegenerateInputs) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    // Looking straight up with up as the hint has no unique roll; forward must still be right.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::LookRotation({0, -2, 0}) * Vector3::Forward(), Vector3::Down()));
    // A custom up hint is honoured.
    Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Right()));
}

TEST(QuaternionFromTo, IncludingOppositeDirections) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{1, 0, 0}, {0, 1, 0}},     {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 1, 0}, {0, 1, 0}},
    };
    for (auto [from, to] : cases)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized()))
            << from << to;
}

TEST(QuaternionOps, InverseAngleAndInterpolation) {
    Quaternion q = Quaternion::Euler(20, 130, -40);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));

    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, q), 0.f, 1e-6f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.f), b)) << "t is clamped";
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 1.f), b));
    // Takes the short way even when the target is stored as -q.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

    Quaternion step = Quaternion::RotateTowards(a, b, 30.f);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500.f), b)) << "no overshoot";
}

TEST(QuaternionOps, AngleAxisZeroAxisAndToAngleAxis) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity()));
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, {0, 2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Up()));
}

TEST(QuaternionOps, EqualityIsByRotationDot) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.00001f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

} // namespace
} // namespace engine
