/*
 * Checks the easing functions and the keyed ease curve against known numbers. One table pairs
 * eases with their midpoint values, and the parameterised tests run once per row for the end
 * points, the midpoint and the range of results. The remaining tests cover the table's
 * completeness, the adjustable overshoot, the default ease, and how curves treat tangents and
 * times outside their keys.
 */
#include "engine/tween/Easing.h"
#include "engine/tween/EaseCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    // Expected result at t = 0.5 when Evaluate gets no overshoot or period.
    float atHalf;
};

// Reference values of the standard formulas at t = 0.5.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroEndsAtOneAndHitsTheReferenceMidpoint) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.f), 1.f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
}

TEST_P(EaseTable, StaysFiniteOverTheWholeRange) {
    for (int i = 0; i <= 100; ++i) {
        const float v = Easing::Evaluate(GetParam().ease, static_cast<float>(i) / 100.f);
        EXPECT_TRUE(std::isfinite(v)) << i;
        // Back and elastic eases leave [0, 1], so the bounds allow for some overshoot.
        EXPECT_GT(v, -0.5f);
        EXPECT_LT(v, 1.5f);
    }
}

// Names each case after its ease; gtest needs these names to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTable, ::testing::ValuesIn(kEaseCases),
                         [](const auto& param) { return std::string(Easing::Name(param.param.ease)); });

TEST(Easing, CoversEveryEaseInTheTable) {
    // Counts from the last enumerator, so InOutBounce must stay last for a new ease without a row
    // to be caught.
    EXPECT_EQ(std::size(kEaseCases), static_cast<size_t>(Ease::InOutBounce) + 1);
    EXPECT_EQ(Easing::Name(Ease::OutBack), "OutBack");
}

TEST(Easing, BackOvershootIsAdjustable) {
    // No overshoot turns OutBack into OutCubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.f, 0.f), 0.875f, 1e-6f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.f, 0.f), Easing::Evaluate(Ease::OutBack, 0.7f));
}

TEST(Easing, DefaultEaseIsOutQuad) {
    // Tween nodes start out with this ease, so changing it alters the motion of those that set
    // none.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(EaseCurve, HermiteBetweenKeysAndFlatOutside) {
    const EaseCurve linear = EaseCurve::Linear();
    EXPECT_NEAR(linear.Evaluate(0.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(0.5f), 0.5f, 1e-6f);

    // Flat tangents give the smoothstep shape.
    const EaseCurve flat({{1.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}});
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125. The keys are passed latest first, so this also
    // needs the curve to put them in time order.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(flat.Evaluate(-1.f), 0.f);
    EXPECT_FLOAT_EQ(flat.Evaluate(2.f), 1.f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent holds the first key's value until the next key.
    const EaseCurve step({{0.f, 0.f, 0.f, inf}, {1.f, 1.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 0.f);

    EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.5f), 0.f);
}

} // namespace
} // namespace engine
