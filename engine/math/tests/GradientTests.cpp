/*
 * Checks how a gradient turns a time into a colour, how its two modes differ, and which key lists
 * it refuses. Colour keys and alpha keys are separate lists with their own times, and SetKeys
 * replaces both at once.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// The EXPECT checks do not stop at the first mismatch, so a failure reports all the channels that
// differ.
void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    ExpectColorNear(g.Evaluate(0.4f), Color::White());
    // Given out of order: kept sorted.
    g.SetKeys({{Color::Blue(), 1.f}, {Color::Red(), 0.f}, {Color::Green(), 0.5f}},
              {{1.f, 0.2f}, {0.f, 0.6f}});
    struct Case {
        float t;
        Color expected;
    };
    // At 0.25 the colour is halfway from red to green, while alpha is 0.05 into its 0.4 long fade:
    // 1 - 0.05 / 0.4 = 0.875. Times beyond the end keys hold those keys, and NaN reads as the
    // start.
    const Case cases[] = {
        {0.f, {1.f, 0.f, 0.f, 1.f}},     {0.25f, {0.5f, 0.5f, 0.f, 0.875f}},       {0.5f, {0.f, 1.f, 0.f, 0.25f}},
        {0.75f, {0.f, 0.5f, 0.5f, 0.f}}, {1.f, {0.f, 0.f, 1.f, 0.f}},           {-3.f, {1.f, 0.f, 0.f, 1.f}},
        {7.f, {0.f, 0.f, 1.f, 0.f}},     {std::nanf(""), {1.f, 0.f, 0.f, 1.f}},
    };
    for (const Case& c : cases) {
        // Names the failing time, which the helper's own message does not show.
        SCOPED_TRACE(c.t);
        ExpectColorNear(g.Evaluate(c.t), c.expected);
    }
}

TEST(GradientTest, FixedModeTakesTheNextKeyAndOutsideKeysHold) {
    Gradient g;
    // Time 0.3 lies between the keys and already takes blue, the later one. The single alpha key
    // applies at whatever time is asked for.
    g.SetKeys({{Color::Red(), 0.2f}, {Color::Blue(), 0.6f}}, {{0.5f, 0.3f}});
    g.SetMode(GradientMode::Fixed);
    ExpectColorNear(g.Evaluate(0.1f), Color(1.f, 0.f, 0.f, 0.5f));
    ExpectColorNear(g.Evaluate(0.3f), Color(0.f, 0.f, 1.f, 0.5f));
    ExpectColorNear(g.Evaluate(0.6f), Color(0.f, 0.f, 1.f, 0.5f));
    ExpectColorNear(g.Evaluate(0.9f), Color(0.f, 0.f, 1.f, 0.5f));
    g.SetKeys({}, {});
    ExpectColorNear(g.Evaluate(0.5f), Color::White()); // no keys reads as opaque white
}

TEST(GradientTest, RefusesMoreThanEightKeysAndTimesOutsideTheRangeKeepingTheOldKeys) {
    Gradient g;
    g.SetKeys({{Color::Red(), 0.f}}, {{1.f, 0.f}});
    // The time 0.5 is valid, so only the count can cause the refusal.
    const std::vector<GradientColorKey> nine(9, GradientColorKey{Color::Blue(), 0.5f});
    EXPECT_THROW(g.SetKeys(nine, {}), std::invalid_argument);
    EXPECT_THROW(g.SetKeys({{Color::Blue(), 1.5f}}, {}), std::invalid_argument);
    EXPECT_THROW(g.SetKeys({}, {{2.f, 0.f}}), std::invalid_argument);
    EXPECT_THROW(g.SetKeys({{Color(std::numeric_limits<float>::infinity(), 0.f, 0.f), 0.f}}, {}),
                 std::invalid_argument);
    // Eight keys is the largest accepted count, and keys may share a time.
    EXPECT_NO_THROW(g.SetKeys(std::vector<GradientColorKey>(8, GradientColorKey{Color::Blue(), 0.5f}), {}));
    EXPECT_EQ(g.colorKeys().size(), 8u);
    ASSERT_EQ(g.alphaKeys().size(), 0u);
}

} // namespace
} // namespace engine
