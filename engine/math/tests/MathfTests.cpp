/*
 * Checks the scalar helpers for wrapping, interpolation, stepping, rounding and damping. Most
 * tests loop over small input and output tables. The damping tests instead simulate many frames,
 * feeding the returned value and the velocity back into the next call, because the velocity is
 * state that the caller owns and must keep between frames.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct Case3 {
    float a, b, expected;
};

TEST(MathfWrap, RepeatPingPongDeltaAngle) {
    // Results lie from 0 up to but not including the length, so 3 wraps to 0. Negative input wraps
    // upwards, -1 giving 2, where std::fmod would keep the minus sign.
    const Case3 repeat[] = {{0, 3, 0}, {3, 3, 0}, {4.5f, 3, 1.5f}, {-1, 3, 2}, {-3, 3, 0}, {7.25f, 1, 0.25f}};
    for (const auto& c : repeat)
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f) << "Repeat(" << c.a << ", " << c.b << ")";

    // The pattern repeats after twice the length: 5.5 is 1.5 into the second period of 4, and 3 is
    // already on the way back down at 1.
    const Case3 pingPong[] = {{0, 2, 0}, {1, 2, 1},       {2, 2, 2}, {3, 2, 1},
                              {4, 2, 0}, {5.5f, 2, 1.5f}, {-1, 2, 1}};
    for (const auto& c : pingPong)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << "PingPong(" << c.a << ", " << c.b << ")";

    // The result is the shortest signed turn from a to b, so 0 to 190 becomes -170. An exact half
    // turn comes out as +180.
    const Case3 delta[] = {{0, 90, 90},    {350, 10, 20}, {10, 350, -20},  {0, 180, 180},
                           {0, 190, -170}, {720, 0, 0},   {-170, 170, -20}};
    for (const auto& c : delta)
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f)
            << "DeltaAngle(" << c.a << ", " << c.b << ")";
}

TEST(MathfInterpolation, LerpInverseLerpAndAngles) {
    struct InvCase {
        float a, b, v, expected;
    };
    // The range may run downwards: 2.5 between 10 and 0 is (2.5 - 10) / (0 - 10) = 0.75. Values
    // outside are clamped to 0 or 1, and an empty range gives 0 instead of dividing by zero.
    const InvCase cases[] = {
        {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {3, 3, 3, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.v), c.expected) << c.a << ".." << c.b << " at " << c.v;

    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.f);
    // The result is not wrapped back below 360: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.f, 1e-4f) << "goes the short way through 0";
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.f), 10.f);
}

TEST(MathfMoveTowards, StepsAndStops) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step is a positive size whichever way the value moves, and a step larger than the gap
    // stops on the target.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 4, 6}, {5, 5, 1, 5}, {0, -1, 0.25f, -0.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target;

    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.f);
    // A step that covers the remaining 20 degrees returns the target as given, 10, and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.f);
}

TEST(MathfRounding, RoundToIntIsHalfToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},
                                           {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2},
                                           {2.6f, 3},  {-2.6f, -3}, {0.f, 0}};
    for (auto [in, out] : cases)
        EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
    // Floor goes down even for negative input, where a plain cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfMisc, SignApproximatelyAndPowers) {
    // Zero counts as positive, so the result is never 0 here.
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.f);
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    // The tolerance grows with the size of the values: a gap of about 1e-4 passes at 1000, while
    // 1e-6 fails next to 0.
    EXPECT_TRUE(Mathf::Approximately(1000.f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.f, 1e-6f));
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::NextPowerOfTwo(100), 128);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    // Zero needs its own check, since the usual bit test x & (x - 1) would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FLOAT_EQ(Mathf::Max({3.f, -1.f, 7.f}), 7.f);
}

class SmoothDampTest : public ::testing::TestWithParam<float> {};

TEST_P(SmoothDampTest, ConvergesWithoutOvershoot) {
    const float start = GetParam();
    const float target = 10.f;
    float value = start, velocity = 0.f;
    const float dt = 1.f / 60.f;
    // Ten simulated seconds, over thirty times the 0.3 second smoothing time, leave ample room to
    // settle.
    for (int i = 0; i < 600; ++i) {
        float next = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, dt);
        ASSERT_TRUE(std::isfinite(next));
        // Monotonic approach from one side.
        if (start < target) {
            // The small slack allows for rounding in the step; the overshoot check below has none.
            ASSERT_GE(next, value - 1e-6f) << "step " << i;
            ASSERT_LE(next, target) << "overshoot at step " << i;
        } else {
            ASSERT_LE(next, value + 1e-6f) << "step " << i;
            ASSERT_GE(next, target) << "overshoot at step " << i;
        }
        value = next;
    }
    EXPECT_NEAR(value, target, 1e-3f);
    EXPECT_NEAR(velocity, 0.f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(FromBothSides, SmoothDampTest, ::testing::Values(0.f, -50.f, 9.99f, 40.f, 1000.f));

TEST(MathfSmoothDamp, CapsSpeedAndIgnoresZeroDeltaTime) {
    float velocity = 0.f, value = 0.f;
    for (int i = 0; i < 10; ++i) {
        // The target is far away, so the speed limit governs: 5 units per second over 0.1 seconds
        // allows 0.5 per step.
        float next = Mathf::SmoothDamp(value, 1000.f, velocity, 0.1f, 5.f, 0.1f);
        EXPECT_LE(next - value, 5.f * 0.1f + 1e-4f) << "faster than maxSpeed at step " << i;
        value = next;
    }
    float before = velocity;
    // Exact comparison also catches NaN, which would compare unequal.
    EXPECT_EQ(Mathf::SmoothDamp(value, 1000.f, velocity, 0.1f, 5.f, 0.f), value);
    EXPECT_EQ(velocity, before);
    // Huge frames still land on the target rather than oscillate past it.
    velocity = 0.f;
    float landed = Mathf::SmoothDamp(0.f, 1.f, velocity, 0.01f, Mathf::Infinity, 5.f);
    EXPECT_LE(landed, 1.f);
    EXPECT_NEAR(landed, 1.f, 1e-4f);
}

TEST(MathfSmoothDamp, AngleTakesTheShortWay) {
    float velocity = 0.f, angle = 350.f;
    for (int i = 0; i < 300; ++i)
        angle = Mathf::SmoothDampAngle(angle, 10.f, velocity, 0.2f, Mathf::Infinity, 1.f / 60.f);
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.f), 0.f, 1e-2f);
    // The angle is left unwrapped and climbs from 350 towards 370, so it stays above 340; the long
    // way would fall towards 10.
    EXPECT_GT(angle, 340.f) << "went the long way round";
}

} // namespace
} // namespace engine
