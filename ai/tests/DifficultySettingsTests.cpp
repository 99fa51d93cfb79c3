/*
 * Checks how difficulty settings turn a tournament tier into a profile, and how they load from
 * JSON assets. The lookup tests fill each tier with recognisable numbers, so the returned speed
 * tells which entries were used and in what proportion. They go from plain lookup through blending
 * with the tier below to the tier shift for an AI's skill. The asset tests point the shared
 * resource root at a scratch directory, which must be set before a load and put back afterwards.
 * The last one reads the settings the game ships with.
 */
#include "ai/PoliceDifficultySettings.h"
#include "ai/RioterDifficultySettings.h"
#include "game/GameTypes.h"
#include "tournament/TournamentAISkill.h"
#include "tournament/TournamentRules.h"

#include "engine/assets/Reflection.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

namespace Karvex {
namespace {

// Settings whose tiers are told apart by their speed: bronze 1, silver 2, gold 3, diamond 4.
RioterDifficultySettings RioterTiers() {
    RioterDifficultySettings s;
    float v = 1.f;
    // A default-constructed settings object already holds all four entries, so they are written
    // through without being allocated here. Rotation is ten times the speed, which lets a test see
    // that a second field blends in the same proportion. The other fields keep their defaults.
    for (auto* entry : {&s.bronze, &s.silver, &s.gold, &s.diamond}) {
        (*entry)->speedMultiplier = v;
        (*entry)->extraRotationMultiplier = 10.f * v;
        v += 1.f;
    }
    return s;
}

// The casts make tier values outside the enum on both sides, 7 and -1. Both must fall back to
// bronze, recognised by speed 1, and not give null or read past the entries.
TEST(DifficultyProfileTest, TierPicksItsEntryAndUnknownTiersGetBronze) {
    const RioterDifficultySettings s = RioterTiers();
    const struct {
        TournamentTier tier;
        float speed;
    } cases[] = {{TournamentTier::Bronze, 1.f},         {TournamentTier::Silver, 2.f},
                 {TournamentTier::Gold, 3.f},           {TournamentTier::Diamond, 4.f},
                 {static_cast<TournamentTier>(7), 1.f}, {static_cast<TournamentTier>(-1), 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tier));
        const auto p = s.GetProfile(c.tier);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->speedMultiplier, c.speed);
    }
}

// The result is the tier's own value moved by the blend toward the tier below: Gold at 0.5 gives 3
// + (2 - 3) * 0.5 = 2.5, and Diamond at 0.25 gives 3.75. Blends of 2 and -1 act as 1 and 0. Bronze
// has no tier below, so even a full blend leaves it at 1.
TEST(DifficultyProfileTest, BlendMovesTowardThePreviousTierClampedAndNaNAsZero) {
    const RioterDifficultySettings s = RioterTiers();
    // NaN compares false with every number, so a clamp made of comparisons can let it through. If
    // it reached the speed, the check below would fail, since NaN is not equal to 3 either.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        TournamentTier tier;
        float blend;
        float speed;
    } cases[] = {
        {"GoldNone", TournamentTier::Gold, 0.f, 3.f},
        {"GoldHalf", TournamentTier::Gold, 0.5f, 2.5f},
        {"GoldFull", TournamentTier::Gold, 1.f, 2.f},
        {"GoldTwo", TournamentTier::Gold, 2.f, 2.f},
        {"GoldMinus", TournamentTier::Gold, -1.f, 3.f},
        {"GoldNaN", TournamentTier::Gold, nan, 3.f},
        {"BronzeFull", TournamentTier::Bronze, 1.f, 1.f},
        {"DiamondQuarter", TournamentTier::Diamond, 0.25f, 3.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = s.GetBlendedProfile(c.tier, c.blend);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->speedMultiplier, c.speed);
        EXPECT_FLOAT_EQ(p->extraRotationMultiplier, 10.f * c.speed) << "every field blends";
        // This field is 1 in every tier, so any proportion of two tiers must give 1 again.
        EXPECT_FLOAT_EQ(p->branchRandomness, 1.f);
    }
}

TEST(DifficultyProfileTest, EmptyEntriesGiveNoneOrNoBlend) {
    RioterDifficultySettings s = RioterTiers();
    // One empty entry shows up in two tiers: Gold itself has no profile, blended or not, while
    // Diamond only loses the neighbour it would blend with and keeps its own 4.
    s.gold.reset();
    EXPECT_EQ(s.GetProfile(TournamentTier::Gold), nullptr);
    EXPECT_EQ(s.GetBlendedProfile(TournamentTier::Gold, 0.5f), nullptr);
    const auto diamond = s.GetBlendedProfile(TournamentTier::Diamond, 1.f);
    ASSERT_NE(diamond, nullptr);
    EXPECT_FLOAT_EQ(diamond->speedMultiplier, 4.f) << "no previous entry: the tier's own values";
    s.diamond.reset();
    EXPECT_EQ(s.GetBlendedProfile(TournamentTier::Diamond, 0.f), nullptr);
}

// Even a blend of 0, whose values equal the entry's, must be a copy, so that changing a blended
// profile can't alter the settings. Both results are held at once, so their addresses differ only
// if they really are two objects. A plain lookup hands out the entry itself, and a change made
// through it would reach everyone who shares it.
TEST(DifficultyProfileTest, EveryBlendedLookupIsANewObjectAndPlainLookupsShareTheEntry) {
    const RioterDifficultySettings s = RioterTiers();
    const auto a = s.GetBlendedProfile(TournamentTier::Silver, 0.f);
    const auto b = s.GetBlendedProfile(TournamentTier::Silver, 0.f);
    EXPECT_NE(a, b);
    EXPECT_NE(a.get(), s.silver.get());
    EXPECT_EQ(s.GetProfile(TournamentTier::Silver).get(), s.silver.get());
}

TEST(DifficultyProfileTest, PoliceBlendCoversEveryFieldWithThePredictionTime) {
    PoliceDifficultySettings s;
    EXPECT_FLOAT_EQ(s.bronze->targetPredictionTime, 0.f);
    EXPECT_FLOAT_EQ(s.bronze->attackCooldownMultiplier, 1.f);
    *s.gold = PoliceDifficultyProfile{2.f, 2.f, 2.f, 0.4f, 2.f, 2.f, 2.f, 2.f};
    // Diamond still has its defaults here. With a blend of 0, nothing of Gold's 0.4 may leak into
    // the prediction time.
    const auto p = s.GetBlendedProfile(TournamentTier::Diamond, 0.f);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->targetPredictionTime, 0.f);
    *s.diamond = PoliceDifficultyProfile{4.f, 4.f, 4.f, 0.8f, 4.f, 4.f, 4.f, 4.f};
    // Halfway between Diamond and Gold, 4 and 2 give 3, and 0.8 and 0.4 give 0.6. The fields are
    // compared one by one, so one left out of the blend would show its own tier's value or its
    // default.
    const auto half = s.GetBlendedProfile(TournamentTier::Diamond, 0.5f);
    const PoliceDifficultyProfile expected{3.f, 3.f, 3.f, 0.6f, 3.f, 3.f, 3.f, 3.f};
    EXPECT_FLOAT_EQ(half->movementSpeedMultiplier, expected.movementSpeedMultiplier);
    EXPECT_FLOAT_EQ(half->detectionDistanceMultiplier, expected.detectionDistanceMultiplier);
    EXPECT_FLOAT_EQ(half->chaseRefreshIntervalMultiplier, expected.chaseRefreshIntervalMultiplier);
    EXPECT_FLOAT_EQ(half->targetPredictionTime, expected.targetPredictionTime);
    EXPECT_FLOAT_EQ(half->extraRotationMultiplier, expected.extraRotationMultiplier);
    EXPECT_FLOAT_EQ(half->attackDistanceMultiplier, expected.attackDistanceMultiplier);
    EXPECT_FLOAT_EQ(half->attackCooldownMultiplier, expected.attackCooldownMultiplier);
    EXPECT_FLOAT_EQ(half->unblockCheckIntervalMultiplier, expected.unblockCheckIntervalMultiplier);
}

// Weak moves one tier down, Skilled one up and Average none, stopping at bronze and diamond. The
// blend then starts from the shifted tier: Gold with Weak becomes Silver at 2, and half a blend
// toward Bronze gives 1.5.
TEST(DifficultyProfileTest, TournamentSkillShiftsTheTierBeforeTheBlend) {
    // What the game asks for an AI of a given skill in a tournament of a given tier.
    const RioterDifficultySettings s = RioterTiers();
    const struct {
        TournamentTier entry;
        TournamentAISkill skill;
        float blend;
        float speed;
    } cases[] = {
        {TournamentTier::Gold, TournamentAISkill::Weak, 0.f, 2.f},
        {TournamentTier::Gold, TournamentAISkill::Weak, 0.5f, 1.5f},
        {TournamentTier::Gold, TournamentAISkill::Average, 0.5f, 2.5f},
        {TournamentTier::Gold, TournamentAISkill::Skilled, 0.f, 4.f},
        {TournamentTier::Diamond, TournamentAISkill::Skilled, 0.f, 4.f},
        {TournamentTier::Bronze, TournamentAISkill::Weak, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.entry) << "/" << static_cast<int>(c.skill) << "/" << c.blend);
        const auto p = s.GetBlendedProfile(TournamentRules::GetSkillTier(c.entry, c.skill), c.blend);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->speedMultiplier, c.speed);
    }
}

// Loading the settings as data assets from a scratch assets root.
class DifficultyAssetTest : public engine::testing::EngineTest {
protected:
    // The types are registered before any load, as the loader builds the settings through the
    // registry. The process id in the directory name keeps test processes running at the same time
    // from overwriting each other's files.
    void SetUp() override {
        RegisterGameTypes(engine::TypeRegistry::Instance());
        root_ = std::filesystem::temp_directory_path() / ("kx_difficulty_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        engine::Resources::SetRoot(root_);
    }
    // The root outlives the test, so it is pointed back at the real assets before the scratch
    // directory is deleted. The environment variable wins over the relative path "assets".
    void TearDown() override {
        engine::Resources::SetRoot(std::getenv("KX_ASSETS_DIR") ? std::getenv("KX_ASSETS_DIR") : "assets");
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before a test loads it.
        std::ofstream(root_ / (name + ".asset.json")) << text;
    }
    std::filesystem::path root_;
};

TEST_F(DifficultyAssetTest, EntriesReadFieldsKeepDefaultsAndNullEmptiesOne) {
    // Covers the three ways to write an entry: Silver sets one field and keeps the defaults of the
    // rest, Gold is left out and stays at its defaults, and Diamond is null, which removes its
    // profile.
    Write("Rioter", R"({"silver": {"speedMultiplier": 1.5}, "diamond": null})");
    const auto s = engine::Resources::Load<RioterDifficultySettings>("Rioter");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->GetProfile(TournamentTier::Silver)->speedMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(s->GetProfile(TournamentTier::Silver)->branchRandomness, 1.f);
    EXPECT_FLOAT_EQ(s->GetProfile(TournamentTier::Gold)->speedMultiplier, 1.f);
    EXPECT_EQ(s->GetProfile(TournamentTier::Diamond), nullptr);
}

// A misspelt field must not be skipped silently, or a tuning value would have no effect without
// anyone noticing. The whole asset is refused and the error names the field.
TEST_F(DifficultyAssetTest, UnknownFieldFailsTheLoadNamingIt) {
    Write("Police", R"({"gold": {"attackSpeed": 2}})");
    EXPECT_EQ(engine::Resources::Load<PoliceDifficultySettings>("Police"), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "attackSpeed"));
}

TEST_F(DifficultyAssetTest, ShippedSettingsLoad) {
    // SetUp left the root at the empty scratch directory, so the shipped assets have to be
    // selected first.
    engine::Resources::SetRoot(std::getenv("KX_ASSETS_DIR") ? std::getenv("KX_ASSETS_DIR") : "assets");
    const auto rioter = engine::Resources::Load<RioterDifficultySettings>("AI/RioterDifficultySettings");
    const auto police = engine::Resources::Load<PoliceDifficultySettings>("AI/PoliceDifficultySettings");
    ASSERT_NE(rioter, nullptr);
    ASSERT_NE(police, nullptr);
    // A shipped file that sets a tier to null would still load, so each tier is looked up as well.
    for (TournamentTier t :
         {TournamentTier::Bronze, TournamentTier::Silver, TournamentTier::Gold, TournamentTier::Diamond}) {
        EXPECT_NE(rioter->GetProfile(t), nullptr);
        EXPECT_NE(police->GetProfile(t), nullptr);
    }
}

} // namespace
} // namespace Karvex
