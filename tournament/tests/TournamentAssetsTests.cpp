/*
 * Checks that tournament assets load from JSON as expected. One group loads the shipped config and
 * compares it with the defaults in code; the other writes small files to a temporary folder,
 * points the resource loader at it, and checks references, left-out fields and refused files. Both
 * fixtures register the tournament types first, because the loader needs them to read the files.
 * The asset root is shared by the whole process, so the scratch fixture sets it before a test and
 * puts it back afterwards.
 */
#include "tournament/TournamentConfig.h"
#include "tournament/TournamentDefaults.h"
#include "tournament/TournamentTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Karvex {
namespace {

class TournamentAssetsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { RegisterTournamentTypes(engine::TypeRegistry::Instance()); }
};

// Every field of the shipped data against a freshly created asset.
void ExpectDefaultRules(const TournamentConfigData& loaded) {
    // The expected values come from a new object, not from literals. A default changed in the
    // class therefore fails here if the shipped file still states the old value.
    const TournamentConfigData fresh;
    EXPECT_EQ(loaded.requiredGoldenKeys, fresh.requiredGoldenKeys);
    EXPECT_EQ(loaded.consumeKeysOnEntry, fresh.consumeKeysOnEntry);
    EXPECT_EQ(loaded.roundCount, fresh.roundCount);
    EXPECT_EQ(loaded.opponentsCount, fresh.opponentsCount);
    EXPECT_EQ(loaded.policeRoundIndex, fresh.policeRoundIndex);
    EXPECT_EQ(loaded.randomPoliceRound, fresh.randomPoliceRound);
    // These tables are optional values, and an empty optional does not equal a vector, so a
    // missing table fails as well.
    EXPECT_EQ(loaded.finalPlacementPoints, TournamentDefaults::FinalPlacementPoints());
    EXPECT_EQ(loaded.rioterPlacementPoints, TournamentDefaults::RioterPlacementPoints());
    EXPECT_EQ(loaded.policePointsPerArrest, fresh.policePointsPerArrest);
    EXPECT_EQ(loaded.automaticArrestChance, fresh.automaticArrestChance);
    EXPECT_EQ(loaded.adaptiveTopRioterPlacementCount, fresh.adaptiveTopRioterPlacementCount);
    EXPECT_EQ(loaded.topRioterAutomaticArrestMinimum, fresh.topRioterAutomaticArrestMinimum);
    EXPECT_EQ(loaded.topRioterAutomaticArrestMaximum, fresh.topRioterAutomaticArrestMaximum);
    EXPECT_EQ(loaded.maxDownwardDifficultyBlend, fresh.maxDownwardDifficultyBlend);
    EXPECT_EQ(loaded.weakParticipantPercentage, fresh.weakParticipantPercentage);
    EXPECT_EQ(loaded.averageParticipantPercentage, fresh.averageParticipantPercentage);
    EXPECT_EQ(loaded.skilledParticipantPercentage, fresh.skilledParticipantPercentage);
    EXPECT_EQ(loaded.tournamentBonuses, fresh.tournamentBonuses);
    EXPECT_EQ(loaded.tournamentRioterProtectionChance, fresh.tournamentRioterProtectionChance);
    EXPECT_EQ(loaded.tournamentName, fresh.tournamentName);
    EXPECT_EQ(loaded.resultsSceneName, fresh.resultsSceneName);
    EXPECT_EQ(loaded.classicSceneName, fresh.classicSceneName);
    EXPECT_TRUE(loaded.riotMaps.empty());
    EXPECT_TRUE(loaded.policeMaps.empty());
    // A fresh asset has no opponent data to compare with, so this part is checked against the
    // built-in lists.
    ASSERT_NE(loaded._opponentData, nullptr);
    EXPECT_EQ(loaded._opponentData->tournamentColors, TournamentDefaults::TournamentColors());
    EXPECT_EQ(loaded._opponentData->opponentNames, TournamentDefaults::OpponentNames());
}

TEST_F(TournamentAssetsTest, ShippedConfigHoldsEveryDefault) {
    const auto config = engine::Resources::Load<TournamentConfig>("Tournament/TournamentConfig");
    // Stops the test on a failed load, since the next lines dereference the pointer.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->name(), "TournamentConfig");
    ASSERT_NE(config->Data(), nullptr);
    EXPECT_EQ(config->Data()->resourcePath(), "Tournament/TournamentConfigData");
    // Tells data read from a file apart from the runtime defaults a config creates for itself,
    // which set this flag.
    EXPECT_FALSE(config->Data()->runtimeOnly);
    EXPECT_TRUE(config->RandomTournamentConfigs().empty());
    ExpectDefaultRules(*config->Data());
    // The config shares the data asset that other loaders get.
    EXPECT_EQ(config->Data(),
              engine::Resources::Load<TournamentConfigData>("Tournament/TournamentConfigData"));
}

// Content written to a scratch assets root for one test.
class TournamentScratchAssetsTest : public TournamentAssetsTest {
protected:
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("kx-tournament-" + std::to_string(::getpid()) + "-" +
                                  testing::UnitTest::GetInstance()->current_test_info()->name());

    // The folder must exist before a test calls Write, because opening an output stream does not
    // create directories.
    void SetUp() override {
        TournamentAssetsTest::SetUp();
        std::filesystem::create_directories(root);
        engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        // The root is restored before the folder is deleted, so later tests do not look for assets
        // in a removed path.
        engine::Resources::SetRoot(std::getenv("KX_ASSETS_DIR") ? std::getenv("KX_ASSETS_DIR") : "assets");
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Load.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
};

TEST_F(TournamentScratchAssetsTest, PoolKeepsMissingEntriesAndLeftOutFieldsKeepDefaults) {
    Write("Alt.asset.json",
          R"({"roundCount": 2, "rioterPlacementPoints": [], "tournamentBonuses": ["Quad", "None"]})");
    Write("Cup.asset.json", R"({"_randomTournamentConfigs": [null, "Alt"]})");
    const auto config = engine::Resources::Load<TournamentConfig>("Cup");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Data(), nullptr);
    ASSERT_EQ(config->RandomTournamentConfigs().size(), 2u);
    // The null keeps its slot in the list; it is passed over when a pick is made.
    EXPECT_EQ(config->RandomTournamentConfigs()[0], nullptr);

    // The generator answers 0, yet the pick is Alt and not the null at index 0.
    TournamentConfigData& picked = config->SelectRandomTournamentData([](int, int) { return 0; });
    EXPECT_EQ(picked.name(), "Alt");
    EXPECT_EQ(config->RoundCount(), 2);
    EXPECT_EQ(config->GetNormalRioterPlacementPoints(1), 0); // empty table, not missing
    // This lookup uses the built-in points for a place the table does not reach, so first place
    // gives 30 even with an empty table.
    EXPECT_EQ(config->GetRioterPlacementPoints(1), 30);
    EXPECT_EQ(config->GetTournamentBonuses(), (std::vector<GameBonus>{GameBonus::Quad}));
    EXPECT_EQ(picked.opponentsCount, 19);
    // Without opponent data in the file, the runtime default stands in.
    EXPECT_EQ(config->GetOpponentNames().size(), 146u);
    // The runtime opponent data is stored in the picked data but takes its name from the config,
    // "Cup", not from "Alt".
    EXPECT_EQ(picked._opponentData->name(), "Cup Runtime Opponent Data");

    // Without the pick the config returns to its own data. Cup names none, so a runtime default is
    // created.
    config->ClearSelectedTournamentData();
    EXPECT_EQ(config->GetData().name(), "Cup Runtime Data");
}

TEST_F(TournamentScratchAssetsTest, MalformedAssetIsRefusedNamingFileAndField) {
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;
    };
    // The cases are a wrong value type, an unknown enum name, an unknown field and cut-off JSON.
    // The last has no field to report, so its expected mention is the file name.
    const Case cases[] = {
        {"BadType", R"({"roundCount": "four"})", "roundCount"},
        {"BadBonus", R"({"tournamentBonuses": ["Jetpack"]})", "tournamentBonuses"},
        {"Unknown", R"({"roundCounts": 4})", "roundCounts"},
        {"BadJson", R"({"roundCount": )", "BadJson"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string(c.name) + ".asset.json", c.text);
        // Cleared for each case, so an error logged by an earlier one cannot satisfy the checks
        // below.
        log().Clear();
        EXPECT_EQ(engine::Resources::Load<TournamentConfigData>(c.name), nullptr);
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.name));
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.mentions));
    }
    // A config pointing at bad data is refused too; callers fall back to runtime defaults.
    Write("Cup.asset.json", R"({"_data": "BadType"})");
    // BadType.asset.json is still in the folder from the loop above.
    EXPECT_EQ(engine::Resources::Load<TournamentConfig>("Cup"), nullptr);
    TournamentConfig fallback("Cup");
    EXPECT_EQ(fallback.RoundCount(), 4);
}

} // namespace
} // namespace Karvex
