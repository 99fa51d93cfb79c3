/*
 * Checks how players are put into A/B groups: the draw, the version prefix on sample names, the
 * stored answer, the cached comparisons and the forced sample. Make builds a registry with the
 * data and A/B managers from a template made in code. Tests that need a known group write it
 * through KXDataManager instead of relying on the draw.
 */
#include "engine/prefs/Prefs.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/storage/KXDataManager.h"

#include <gmock/gmock.h>

using namespace Karvex::Corevane;

namespace {

class ABTestingTest : public sdk_test::SdkTest {
protected:
    // Spawn adds KXManager itself and returns the registry, where the A/B manager has set its own
    // reference while waking. A new registry destroys itself while an older one lives, so a test
    // that calls Make twice must destroy the old object first.
    ABTestingManager* Make(std::vector<std::string> samples, unsigned version = 1, std::string forced = "") {
        auto config = Config();
        config->ABSamples = std::move(samples);
        config->ABVersion = version;
        config->ABForcedSample = std::move(forced);
        config_ = config;
        return Spawn(config,
                     [](engine::GameObject& go) {
                         go.AddComponent<KXDataManager>();
                         go.AddComponent<ABTestingManager>();
                     })
            ->abTestingManager.Get();
    }
    std::shared_ptr<KXConfig> config_;
};

TEST_F(ABTestingTest, DrawBoundariesPickEqualShares) {
    const std::vector<std::string> groups{"1-control", "1-sound-only", "1-music"};
    // Three groups split 0 to 1 at 1/3 and 2/3, and a boundary belongs to the group above it:
    // 0.3333 is still control, 1/3 is already sound-only. A draw of exactly 1 must stay in the
    // last group instead of running past the list.
    struct Case {
        float r;
        const char* expected;
    } cases[] = {{0.f, "1-control"},        {0.3333f, "1-control"}, {1.f / 3.f, "1-sound-only"},
                 {0.6666f, "1-sound-only"}, {2.f / 3.f, "1-music"}, {0.9999f, "1-music"},
                 {1.f, "1-music"}};
    for (const auto& c : cases)
        EXPECT_EQ(ABTestingManager::PickSample(groups, c.r), c.expected) << c.r;
    EXPECT_EQ(ABTestingManager::PickSample({}, 0.5f), "");
}

TEST_F(ABTestingTest, SamplesAreVersionedAndTrimmed) {
    ABTestingManager* ab = Make({" sound-only ", "music"});
    // Two samples give three groups, since a control group is put in front; each then has a share
    // of 1/3.
    EXPECT_THAT(ab->GetABSamples(), ::testing::ElementsAre("1-control", "1-sound-only", "1-music"));
    EXPECT_FLOAT_EQ(ab->GetABPercent(), 1.f / 3.f);
    EXPECT_EQ(ab->ConvertSample(" music "), "1-music");
    EXPECT_EQ(ab->ConvertSample(" music ", true), "music");
    KXDataManager::SetPlayerSample("1-music");
    EXPECT_TRUE(ab->IsPlayerSample(" music "));
    EXPECT_TRUE(ab->IsPlayerSample("music"));
    EXPECT_FALSE(ab->IsPlayerSample("sound-only"));
    EXPECT_TRUE(ab->IsPlayerSampleContains("mus"));
}

TEST_F(ABTestingTest, DrawIsStoredOnceAndNoSamplesGiveTheEmptyGroup) {
    ABTestingManager* ab = Make({"sound-only", "music", "tournament"});
    const std::string drawn = ab->GetPlayerSample();
    EXPECT_THAT(ab->GetABSamples(), ::testing::Contains(drawn));
    EXPECT_EQ(engine::Prefs::GetString("KX_PLAYER_SAMPLE1"), drawn);
    ab->GenerateSample();
    EXPECT_EQ(KXDataManager::GetPlayerSample(), drawn);

    engine::DestroyImmediate(&KXManager::instance->gameObject());
    engine::Prefs::DeleteAll();
    ABTestingManager* none = Make({});
    EXPECT_EQ(none->GetPlayerSample(), "");
    EXPECT_TRUE(none->IsSample()) << "the empty sample is a stored answer";
    EXPECT_FALSE(none->IsPlayerSample("music"));
    EXPECT_FALSE(none->IsPlayerSample("music", true));
}

TEST_F(ABTestingTest, IncludeOldComparesEverythingAfterTheFirstHyphen) {
    KXDataManager::SetPlayerSample("1-sound-only");
    // With old versions included, the stored text loses only "1-" and becomes "sound-only";
    // cutting at the last hyphen would leave "only". "sound" must fail, as the whole remainder has
    // to match.
    ABTestingManager* ab = Make({"sound-only", "music"}, 2);
    EXPECT_FALSE(ab->IsPlayerSample("sound-only")) << "an older version's sample is another sample";
    EXPECT_TRUE(ab->IsPlayerSample("sound-only", true));
    EXPECT_FALSE(ab->IsPlayerSample("sound", true));
}

TEST_F(ABTestingTest, CachedAnswersAreKeptPerMode) {
    KXDataManager::SetPlayerSample("1-music");
    ABTestingManager* ab = Make({"music"});
    // Both compare the text "1-music"... once converted: they must not share a cache entry.
    EXPECT_FALSE(ab->IsPlayerSample("1-music", true));
    // Here "music" becomes "1-music" and equals the stored sample, while the other mode compares
    // the stored "music" with "1-music"; a shared entry would hand the false from above to this
    // call.
    EXPECT_TRUE(ab->IsPlayerSample("music"));
    EXPECT_FALSE(ab->IsPlayerSample("1-music", true));
    KXDataManager::SetPlayerSample("1-control");
    EXPECT_TRUE(ab->IsPlayerSample("music")) << "answers do not change during a run";
}

TEST_F(ABTestingTest, ForcedSampleOnlyInDebugBuildsAndNeverStored) {
    // Only the debug flag allows forcing: a developer build without it keeps the stored sample,
    // although KXManager::IsTestBuild is true there.
    struct Case {
        engine::InstallMode mode;
        bool debug;
        bool forced;
    } cases[] = {{engine::InstallMode::Store, true, true},
                 {engine::InstallMode::DeveloperBuild, false, false},
                 {engine::InstallMode::Store, false, false}};
    for (const auto& c : cases) {
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        engine::Prefs::DeleteAll();
        KXDataManager::SetPlayerSample("1-control");
        SetBuild(c.mode, c.debug);
        ABTestingManager* ab = Make({"music", "tournament"}, 1, "tournament");
        EXPECT_EQ(ab->GetPlayerSample(), c.forced ? "1-tournament" : "1-control");
        EXPECT_EQ(ab->IsPlayerSample("tournament"), c.forced);
        EXPECT_EQ(KXDataManager::GetPlayerSample(), "1-control");
    }
}

TEST_F(ABTestingTest, StartLogsTheSampleWhenAsked) {
    KXDataManager::SetPlayerSample("1-music");
    Make({"music"});
    // Make only wakes the managers; their Start calls need a frame.
    Step();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[AB Testing] : 1-music"));
}

} // namespace
