/*
 * Checks the saved game values through a lone data manager: their defaults, the keys and text they
 * are stored under, their limits, and golden keys that are collected first and counted later. Some
 * tests read or write the preference store directly, to check the stored form or to change it
 * behind the manager's back. Golden keys pass through a pending stage: collecting an id only notes
 * it, and confirming moves it into the saved list and raises the count.
 */
#include "game/tests/GameFixture.h"

#include "engine/prefs/Prefs.h"
#include "sdk/storage/ADataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_test {
namespace {

// SetUp creates only the data manager. The other pointers inherited from the fixture, such as game
// and player, stay null, so tests here must not use them.
class SaveData : public GameTest {
protected:
    void SetUp() override { data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>(); }
};

TEST_F(SaveData, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_EQ(data->GetPseudo(), "Player");
    EXPECT_EQ(data->GetCoin(), 0);
    EXPECT_EQ(data->GetNumCharacter(), -1);
    EXPECT_TRUE(data->GetUnlockedCustomColor().empty());
    EXPECT_TRUE(data->GetUnlockedCustomHat().empty());
    EXPECT_EQ(data->GetEquipedCustomColor(), "");
    EXPECT_EQ(data->GetEquipedCustomHat(), "");
    EXPECT_EQ(data->GetGoldenKeyCount(), 0);
    EXPECT_TRUE(data->GetCollectedGoldenKeys().empty());
    EXPECT_EQ(data->GetTournamentRankPoints(), 0);
}

TEST_F(SaveData, ValuesAreStoredUnderTheSdkKeyScheme) {
    data->NextLevel();
    data->SetCoin(12);
    data->SetUnlockedCustomHat({"CustomizableHat_cap", "CustomizableHat_NONE"});
    data->SetTournamentRankPoints(40);
    EXPECT_EQ(Karvex::ADataManager::GetKey(DataManager::LEVEL), "LEVEL1");
    // The digit in "LEVEL1" belongs to the key and not to the level: the stored value is 2 after
    // one NextLevel.
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL1", 0), 2) << "the key carries the SDK's prefix and version";
    EXPECT_EQ(engine::Prefs::GetInt(Karvex::ADataManager::GetKey("COIN"), 0), 12);
    // A list is stored as one JSON array string and keeps the order it was given in.
    EXPECT_EQ(engine::Prefs::GetString(Karvex::ADataManager::GetKey("CUSTOM_HAT_UNLOCK"), ""),
              R"(["CustomizableHat_cap","CustomizableHat_NONE"])");
    EXPECT_EQ(engine::Prefs::GetInt(Karvex::ADataManager::GetKey("TOURNAMENT_RANK_POINTS"), 0), 40);
    EXPECT_EQ(data->GetUnlockedCustomHat(),
              (std::vector<std::string>{"CustomizableHat_cap", "CustomizableHat_NONE"}));
    EXPECT_EQ(data->PrevLevel(), 1);
    EXPECT_EQ(data->PrevLevel(), 1) << "never below 1";
}

TEST_F(SaveData, RankPointsStayWithinTheirRange) {
    // 30 - 50 = -20 is raised to 0, and 1100 + 300 = 1400 is cut to 1200.
    struct Case {
        int stored, added, expected;
    } cases[] = {{30, -50, 0}, {1100, 300, 1200}, {500, 20, 520}, {0, 0, 0}};
    for (const Case& c : cases) {
        data->SetTournamentRankPoints(c.stored);
        data->AddTournamentRankPoints(c.added);
        EXPECT_EQ(data->GetTournamentRankPoints(), c.expected) << c.stored << " + " << c.added;
    }
    // The setter applies the upper limit too, not only the adder.
    data->SetTournamentRankPoints(5000);
    EXPECT_EQ(data->GetTournamentRankPoints(), 1200);
}

TEST_F(SaveData, SpendingGoldenKeysRefusesWhatIsNotThere) {
    struct Case {
        int stored, spent;
        bool ok;
        int left;
    } cases[] = {{2, 3, false, 2}, {3, 3, true, 0}, {3, 0, true, 3}, {3, -1, false, 3}};
    for (const Case& c : cases) {
        data->SetGoldenKeyCount(c.stored);
        EXPECT_EQ(data->SpendGoldenKeys(c.spent), c.ok) << c.spent << " of " << c.stored;
        EXPECT_EQ(data->GetGoldenKeyCount(), c.left);
    }
    data->SetGoldenKeyCount(1);
    data->AddGoldenKeys(0);
    // Zero and negative amounts are ignored, so adding -2 does not take keys away.
    data->AddGoldenKeys(-2);
    EXPECT_EQ(data->GetGoldenKeyCount(), 1);
    data->SetGoldenKeyCount(-4);
    EXPECT_EQ(data->GetGoldenKeyCount(), 0);
}

TEST_F(SaveData, AGoldenKeyCountsOnceItIsConfirmedAndOnlyOnce) {
    EXPECT_TRUE(data->CollectGoldenKey("a"));
    EXPECT_FALSE(data->CollectGoldenKey("a")) << "already pending";
    EXPECT_FALSE(data->CollectGoldenKey(""));
    EXPECT_FALSE(data->CollectGoldenKey("  \t"));
    EXPECT_EQ(data->GetPendingGoldenKeyCount(), 1);
    EXPECT_EQ(data->GetGoldenKeyCount(), 0) << "pending keys do not count";

    data->ConfirmGoldenKeysAtLevelCompletion();
    EXPECT_EQ(data->GetGoldenKeyCount(), 1);
    EXPECT_EQ(data->GetPendingGoldenKeyCount(), 0);
    EXPECT_TRUE(data->HasCollectedGoldenKey("a"));
    EXPECT_FALSE(data->CollectGoldenKey("a")) << "confirmed for ever";

    EXPECT_TRUE(data->CollectGoldenKey("b"));
    data->DiscardPendingGoldenKeys();
    // Nothing is pending after the discard, so this confirmation has to leave the count at 1.
    data->ConfirmGoldenKeysAtLevelCompletion();
    EXPECT_EQ(data->GetGoldenKeyCount(), 1) << "a discarded key is not confirmed";
    EXPECT_TRUE(data->CollectGoldenKey("b")) << "and can be picked up again";
}

TEST_F(SaveData, ConfirmingAppendsOnlyIdsNotYetCollected) {
    // A pickup confirmed elsewhere (for instance by another attempt) while this one was pending.
    EXPECT_TRUE(data->CollectGoldenKey("old"));
    EXPECT_TRUE(data->CollectGoldenKey("new"));
    // Written straight to the store, so the list already holds "old" while the key count is still
    // 0. Confirming then adds only "new": the list has two ids but the count rises by one.
    Karvex::ADataManager::SetArray<std::string>(DataManager::GOLDEN_KEYS_COLLECTED, {"old"});
    data->ConfirmGoldenKeysAtLevelCompletion();
    EXPECT_EQ(data->GetGoldenKeyCount(), 1);
    EXPECT_EQ(data->GetCollectedGoldenKeys(), (std::vector<std::string>{"old", "new"}));
}

} // namespace
} // namespace game_test
