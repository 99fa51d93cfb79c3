/*
 * Checks the pure calculations behind a racer's behaviour: timing, avoidance, slopes, speed, jumps
 * and scan lengths, and then the choice of accessories and hats. The functions are called directly
 * with plain values, so no engine world or scene is set up. Most tests are tables of inputs and
 * results, with rows for the limits and degenerate inputs.
 */
#include "ai/AICharacter.h"
#include "ai/RacerRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Karvex {
namespace {

using engine::Vector3;

// The last three arguments are the intervals for the lowest, the middle and the highest level.
// With fewer than two levels there is no lowest or highest, so the middle one applies. Otherwise
// level 0 or below gives 0.04, the last level gives 0, and those between give 0.02: of six levels,
// level 4 is still in the middle and 5 is the last.
TEST(RacerRules, NavigationIntervalFollowsTheQualityLevel) {
    struct Row {
        int levels, level;
        float expected;
    } rows[] = {{0, 0, 0.02f},  {1, 0, 0.02f}, {2, 0, 0.04f}, {2, 1, 0.f},   {3, 0, 0.04f},
                {3, -1, 0.04f}, {3, 1, 0.02f}, {3, 2, 0.f},   {6, 4, 0.02f}, {6, 5, 0.f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(RacerRules::NavigationInterval(r.levels, r.level, 0.04f, 0.02f, 0.f), r.expected)
            << r.levels << " levels, level " << r.level;
}

// The fixed value comes from the id, 250 - 2 * 99 = 52, and t moves it toward the random one.
// Halves round to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4; plain rounding
// up would give 3 for the first.
TEST(RacerRules, AvoidancePriorityBlendsTheFixedAndRandomValues) {
    struct Row {
        int id, random;
        float t;
        int expected;
    } rows[] = {
        {250, 7, 0.f, 52},  // |250 mod 99|
        {-250, 7, 0.f, 52}, // negative ids too
        {250, 7, 1.f, 7},   // fully random
        {250, 7, 2.f, 7},   // t clamped to 1
        {250, 7, -1.f, 52}, // t clamped to 0
        {2, 3, 0.5f, 2},    // 2.5 rounds to the even neighbour
        {4, 3, 0.5f, 4},    // 3.5 rounds to 4
        {98, 98, 0.5f, 98},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RacerRules::AvoidancePriority(r.id, r.random, r.t), r.expected)
            << "id " << r.id << ", random " << r.random << ", t " << r.t;
}

TEST(RacerRules, DownhillMeansFacingDownTheSlope) {
    // A slope falling toward +z: its normal leans forward.
    const Vector3 falling = Vector3(0, 1, 0.3f).Normalized();
    struct Row {
        const char* what;
        Vector3 facing, normal;
        bool downhill;
    } rows[] = {
        {"flat", {0, 0, 1}, {0, 1, 0}, false},
        {"downhill", {0, 0, 1}, falling, true},
        {"uphill", {0, 0, -1}, falling, false},
        {"across the slope", {1, 0, 0}, falling, false},
        {"facing straight down", {0, -1, 0}, falling, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RacerRules::IsMovingDownhill(r.facing, r.normal, 0.f), r.downhill) << r.what;
    EXPECT_FALSE(RacerRules::IsSlopeNormal({0, 1, 0}));
    EXPECT_TRUE(RacerRules::IsSlopeNormal(falling));
    EXPECT_FALSE(RacerRules::IsSlopeNormal(Vector3(0, 1, 2).Normalized())) << "63 degrees is a wall";
}

// The speed covers the same share of the way as the time: after 1 of 2 seconds it is 12 + (6 - 12)
// * 0.5 = 9. Past the end it stays at 6 and does not overshoot, and a duration of 0 must not lead
// to a division.
TEST(RacerRules, SpeedBuffEasesLinearlyBackToTheConfiguredSpeed) {
    EXPECT_FLOAT_EQ(RacerRules::SpeedBuffEase(12.f, 6.f, 0.f, 2.f), 12.f);
    EXPECT_FLOAT_EQ(RacerRules::SpeedBuffEase(12.f, 6.f, 1.f, 2.f), 9.f);
    EXPECT_FLOAT_EQ(RacerRules::SpeedBuffEase(12.f, 6.f, 2.f, 2.f), 6.f);
    EXPECT_FLOAT_EQ(RacerRules::SpeedBuffEase(12.f, 6.f, 5.f, 2.f), 6.f);
    EXPECT_FLOAT_EQ(RacerRules::SpeedBuffEase(12.f, 6.f, 0.f, 0.f), 6.f) << "no ease: at once";
}

TEST(RacerRules, ForcedJumpImpulseIsThePadsForceTimesAHundredOver55) {
    // The argument already includes the factor of a hundred, so only the division by 55 is left:
    // 1100 / 55 = 20.
    EXPECT_FLOAT_EQ(RacerRules::ForcedJumpImpulse(11.f * 100.f), 20.f);
}

TEST(RacerRules, HorizontalDirectionDropsHeightAndTinyOffsets) {
    // The height of 5 is dropped before normalising, which leaves (3, 4) with length 5 and so 0.6
    // and 0.8.
    const Vector3 d = RacerRules::HorizontalDirection({0, 0, 0}, {3, 5, 4});
    EXPECT_NEAR(d.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d.y, 0.f, 1e-6f);
    EXPECT_NEAR(d.z, 0.8f, 1e-5f);
    // The horizontal offset is only about 0.007 long. It gives zero rather than a direction made
    // of noise, however large the height difference.
    EXPECT_EQ(RacerRules::HorizontalDirection({0, 0, 0}, {0.005f, 3, 0.005f}), Vector3::Zero());
}

TEST(RacerRules, SupportScanReachesAcrossTheBoundsAndIsCapped) {
    // From the middle of a 10 m deep box along its depth: half the depth each way, plus a step.
    EXPECT_FLOAT_EQ(RacerRules::SupportScanDistance({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {2, 1, 5}, 0.25f, 50.f),
                    5.25f);
    // From 3 m before its centre: the offset counts too.
    EXPECT_FLOAT_EQ(RacerRules::SupportScanDistance({0, 0, -3}, {0, 0, 1}, {0, 0, 0}, {2, 1, 5}, 0.25f, 50.f),
                    8.25f);
    // Half the width plus a step would be 200.25, so the cap of 50 decides.
    EXPECT_FLOAT_EQ(
        RacerRules::SupportScanDistance({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {200, 1, 5}, 0.25f, 50.f), 50.f);
    EXPECT_FLOAT_EQ(RacerRules::SupportScanDistance({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 1, 5}, 0.25f, 0.f),
                    0.25f)
        << "never below one step";
}

// The accessory pick takes the first item whose running sum is greater than the draw.
TEST(AccessoryPick, DrawsFollowTheWeights) {
    // For the weights 2, 0, 3 the running sums are 2, 2, 5. A draw of 2 is not below the first
    // two, so the third item is taken. Draws run from 0 to the total less one, and -1 means that
    // no item has any weight.
    struct Row {
        const char* what;
        std::vector<int> weights;
        int r, expected;
    } rows[] = {
        {"equal weights, first", {1, 1}, 0, 0},          {"equal weights, second is drawn too", {1, 1}, 1, 1},
        {"a zero weight is never drawn", {0, 5}, 0, 1},  {"a zero weight in the middle", {2, 0, 3}, 2, 2},
        {"the last unit of the total", {2, 0, 3}, 4, 2}, {"nothing to draw", {0, 0}, 0, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AICharacter::PickWeighted(row.weights, row.r), row.expected) << row.what;
    // Over every draw the counts equal the weights.
    const std::vector<int> weights = {3, 0, 1, 2};
    // The weights add up to 6, so the draws 0 to 5 are all there are: 0 to 2 take the first item,
    // 3 the third, and 4 and 5 the last. The item with weight 0 is never counted.
    std::vector<int> counts(weights.size(), 0);
    for (int r = 0; r < 6; ++r)
        ++counts[static_cast<size_t>(AICharacter::PickWeighted(weights, r))];
    EXPECT_EQ(counts, weights);
}

// The id matters only in a tournament; outside one the hat is random even if an id is set. An id
// of nothing but spaces counts as empty.
TEST(HatMode, ComesFromTheTournamentAndTheParticipantId) {
    EXPECT_EQ(AICharacter::HatModeFor(false, ""), AICharacter::HatMode::Random);
    EXPECT_EQ(AICharacter::HatModeFor(false, "rival_03"), AICharacter::HatMode::Random);
    EXPECT_EQ(AICharacter::HatModeFor(true, "rival_03"), AICharacter::HatMode::Assigned);
    EXPECT_EQ(AICharacter::HatModeFor(true, "   "), AICharacter::HatMode::None);
    EXPECT_EQ(AICharacter::HatModeFor(true, ""), AICharacter::HatMode::None);
}

} // namespace
} // namespace Karvex
