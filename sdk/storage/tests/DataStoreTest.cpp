/*
 * Checks the typed key store and the SDK data manager built on it, mostly by writing through one
 * layer and reading the raw Prefs entry below it. ADataManager turns a caller's key into a stored
 * key, and the tests pin both that mapping and the exact stored text, because players' existing
 * data depends on them. The later tests spawn a KXDataManager component and record the events it
 * raises as counters move. Those event tests share stored counters and sent flags, so a case that
 * must start fresh has to wipe the store first.
 */
#include "engine/prefs/Prefs.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gmock/gmock.h>

#include <regex>

using engine::Prefs;
using Karvex::ADataManager;
using Karvex::Corevane::KXDataManager;

namespace {

class DataStoreTest : public sdk_test::SdkTest {};

TEST_F(DataStoreTest, StoresEveryTypeUnderPrefixKeyVersion) {
    ADataManager::SetInt("LEVEL", 7);
    ADataManager::SetFloat("VOL", 0.25f);
    ADataManager::SetString("NAME", "Ann");
    ADataManager::SetBool("FLAG", true);
    // With the settings used here the stored key is the caller's key followed by "1", so LEVEL
    // becomes LEVEL1. The raw Prefs reads below rely on that suffix.
    EXPECT_EQ(ADataManager::GetKey("LEVEL"), "LEVEL1");
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("VOL1"), 0.25f);
    EXPECT_EQ(Prefs::GetString("NAME1"), "Ann");
    // A bool has no stored type of its own: true is kept as the integer 1.
    EXPECT_EQ(Prefs::GetInt("FLAG1"), 1);
    // The bare key must stay absent from Prefs although ADataManager::HasKey finds it, which shows
    // that the lookup maps the key just as the setters do.
    EXPECT_FALSE(Prefs::HasKey("LEVEL"));
    EXPECT_TRUE(ADataManager::HasKey("LEVEL"));
    ADataManager::DeleteKey("LEVEL");
    EXPECT_FALSE(Prefs::HasKey("LEVEL1"));
    // A value stored with another type reads as the default.
    EXPECT_EQ(ADataManager::GetInt("NAME", -3), -3);
}

TEST_F(DataStoreTest, BoolFormsReadOnlyOneAsTrue) {
    // The default counts only when nothing is stored. Once a value exists, 1 reads as true and 0,
    // 2 and -1 read as false, even where the default is true.
    struct Case {
        bool stored;
        int value;
        bool defaultValue;
        bool expected;
    } cases[] = {{false, 0, true, true}, {false, 0, false, false}, {true, 1, false, true},
                 {true, 0, true, false}, {true, 2, true, false},   {true, -1, false, false}};
    for (const auto& c : cases) {
        // Removes the value left by the previous case; otherwise a case with stored == false would
        // read that value instead of its default.
        Prefs::DeleteKey("B1");
        if (c.stored)
            Prefs::SetInt("B1", c.value);
        EXPECT_EQ(ADataManager::GetBool("B", c.defaultValue), c.expected)
            << "stored " << c.stored << " value " << c.value << " default " << c.defaultValue;
    }
}

TEST_F(DataStoreTest, DeleteAllWipesOnlyWhenForced) {
    ADataManager::SetInt("LEVEL", 3);
    // Without the force argument the call must leave the store as it was, so the 3 written above
    // is still readable.
    ADataManager::DeleteAll(false);
    EXPECT_EQ(ADataManager::GetInt("LEVEL"), 3);
    ADataManager::DeleteAll(true);
    EXPECT_FALSE(ADataManager::HasKey("LEVEL"));
}

TEST_F(DataStoreTest, ObjectsAndArraysRoundTripAndBadTextFallsBackToTheDefault) {
    ADataManager::SetArray<std::string>("HATS", {"cap", "helmet"});
    // Pins the stored text itself, not just the round trip: a change of spacing or quoting would
    // fail here even if reading back still worked.
    EXPECT_EQ(Prefs::GetString("HATS1"), R"(["cap","helmet"])");
    EXPECT_THAT(ADataManager::GetArray<std::string>("HATS"), ::testing::ElementsAre("cap", "helmet"));
    EXPECT_TRUE(ADataManager::GetArray<std::string>("ABSENT").empty());
    // The default for an array is given as JSON text and goes through parsing too: "[4,5]" comes
    // back as the elements 4 and 5.
    EXPECT_THAT(ADataManager::GetArray<int>("ABSENT", "[4,5]"), ::testing::ElementsAre(4, 5));

    // Four ways to fail: text that is not JSON, an array cut short, valid JSON that is not an
    // array, and an array whose element is not an int.
    struct Case {
        const char* stored;
    } corrupt[] = {{"not json"}, {"[1,"}, {R"({"a":1})"}, {"[null]"}};
    for (const auto& c : corrupt) {
        // Drops the warning of the previous case, so that the check below can pass only on a
        // warning raised by this one.
        log().Clear();
        Prefs::SetString("LIST1", c.stored);
        EXPECT_THAT(ADataManager::GetArray<int>("LIST", "[9]"), ::testing::ElementsAre(9)) << c.stored;
        // The warning names the caller's key in quotes, LIST, and not the stored key LIST1.
        EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"LIST\"")) << c.stored;
        // The bad text is left for whoever writes the key next.
        EXPECT_EQ(Prefs::GetString("LIST1"), c.stored);
    }
}

TEST_F(DataStoreTest, DictionariesUseThePairArrayForm) {
    ADataManager::SetDictionary<std::string, int>("D", {{"a", 1}, {"b", 2}});
    // Each entry becomes an object with Item1 for the key and Item2 for the value. The map is
    // sorted by key, so the text has a fixed order.
    EXPECT_EQ(Prefs::GetString("D1"), R"([{"Item1":"a","Item2":1},{"Item1":"b","Item2":2}])");
    const auto back = ADataManager::GetDictionary<std::string, int>("D");
    EXPECT_EQ(back, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The object form is not the dictionary form: warning and default.
    Prefs::SetString("D1", R"({"a":1})");
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_TRUE((ADataManager::GetDictionary<std::string, int>("D").empty()));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"D\""));
}

TEST_F(DataStoreTest, RevenuePoolIsAnObjectAndSurvivesCorruptText) {
    KXDataManager::SetAshgroveRevenue({{"inter", 6e-5}});
    // Unlike the pair arrays of SetDictionary, this map is stored as a plain JSON object, with
    // 6e-5 written as 6e-05.
    EXPECT_EQ(Prefs::GetString("ASHGROVE_REVENUE1"), R"({"inter":6e-05})");
    EXPECT_DOUBLE_EQ(KXDataManager::GetAshgroveRevenue().at("inter"), 6e-5);
    // This text is valid JSON, but null is no number; the reader must give an empty map rather
    // than an entry with a made-up amount.
    Prefs::SetString("ASHGROVE_REVENUE1", R"({"inter":null})");
    EXPECT_TRUE(KXDataManager::GetAshgroveRevenue().empty());
}

TEST_F(DataStoreTest, SoundSwitchesDefaultOnAndZeroVolumeTurnsEffectsOff) {
    EXPECT_TRUE(KXDataManager::GetSoundEffect());
    EXPECT_TRUE(KXDataManager::GetSoundMusic());
    EXPECT_TRUE(KXDataManager::GetVibration());
    KXDataManager::SetSoundEffectVolume(0.f);
    EXPECT_FALSE(KXDataManager::GetSoundEffect());
    // The effect switch reads as off at this point, so one toggle must store it as 1.
    KXDataManager::ToggleSoundEffect();
    EXPECT_EQ(Prefs::GetInt("SOUNDEFFECT1"), 1);
    KXDataManager::SetSoundMusicVolume(0.f);
    EXPECT_TRUE(KXDataManager::GetSoundMusic()) << "the music volume takes no part in the switch";
    EXPECT_EQ(KXDataManager::GetLanguage(), "EN");
    EXPECT_FALSE(KXDataManager::HasLanguage());
}

TEST_F(DataStoreTest, InstallDateIsIsoUtcText) {
    KXDataManager::SetPlayerInstallDate();
    const std::string date = KXDataManager::GetPlayerInstallDate();
    // regex_match needs the whole string to fit, so a fraction of a second or a numeric offset in
    // place of the Z would fail.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)"))) << date;
    EXPECT_EQ(date.substr(0, 10), "2024-01-01") << "the virtual clock's date";
}

TEST_F(DataStoreTest, TimestampIsWrittenOnceWhenTheManagerWakes) {
    Spawn(Config(), [](engine::GameObject& go) { go.AddComponent<KXDataManager>(); });
    const int first = ADataManager::GetInt("TIMESTAMP");
    // 1704067200 is 2024-01-01T00:00:00Z in Unix seconds, the same start date the install date
    // test expects.
    EXPECT_EQ(first, 1704067200);
    EXPECT_EQ(KXDataManager::GetDiffTimestamp(), 0);
}

// Milestones: counter before, call, milestone flag set before -> events expected.
class MilestoneTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        // The data manager is added in the spawn callback so that the manager's dataManager
        // reference can be resolved on the next line.
        kx_ = Spawn(Config(), [](engine::GameObject& go) { go.AddComponent<KXDataManager>(); });
        data_ = kx_->dataManager.Get();
        // Both handlers append to members of the fixture, so the tests can compare the order of
        // events as well as their names.
        data_->attributionEvent.Add([this](const std::string& e) { attribution_.push_back(e); });
        data_->analyticsEvent.Add([this](const std::string& e) { analytics_.push_back(e); });
    }
    Karvex::Corevane::KXManager* kx_ = nullptr;
    KXDataManager* data_ = nullptr;
    std::vector<std::string> attribution_, analytics_;
};

TEST_F(MilestoneTest, AdCountersSendEachMilestoneOnce) {
    struct Case {
        const char* counter;
        int before;
        bool flagged;
        std::vector<std::string> attribution;
    } cases[] = {
        {"INTERSTITIALS_NB", 9, false, {"10_interstitials_watched"}},
        {"INTERSTITIALS_NB", 9, true, {}},
        {"INTERSTITIALS_NB", 10, false, {}},
        {"INTERSTITIALS_NB", 19, false, {"20_interstitials_watched"}},
        {"REWARDEDS_NB", 1, false, {"2_rewardeds_watched"}},
        {"REWARDEDS_NB", 5, false, {}},
    };
    for (const auto& c : cases) {
        // Clears the counter and the sent flags together. The component lives on through all
        // cases, so a flag kept from the first case would silence a later one.
        ADataManager::DeleteAll(true);
        attribution_.clear();
        analytics_.clear();
        ADataManager::SetInt(c.counter, c.before);
        // Rebuilds the milestone name from the count after the increment: 9 before gives
        // "10_interstitials_watched", the name whose flag the second case sets in advance.
        const std::string name =
            std::to_string(c.before + 1) +
            (std::string(c.counter) == "REWARDEDS_NB" ? "_rewardeds_watched" : "_interstitials_watched");
        if (c.flagged)
            KXDataManager::SetMmpEventSent(name, true);
        if (std::string(c.counter) == "REWARDEDS_NB")
            data_->IncrementRewardedsNb();
        else
            data_->IncrementInterstitialsNb();
        // The counter moves in every case, also when the milestone was already sent or the new
        // count is no milestone, such as 11 or 6.
        EXPECT_EQ(ADataManager::GetInt(c.counter), c.before + 1);
        EXPECT_EQ(attribution_, c.attribution) << c.counter << " " << c.before;
        // Analytics receives the same milestones as attribution, each with "kx_" in front.
        std::vector<std::string> kx;
        for (const auto& a : c.attribution)
            kx.push_back("kx_" + a);
        EXPECT_EQ(analytics_, kx);
        if (!c.attribution.empty()) {
            // Sending must also store the flag: for the first case the raw key is
            // MMP_EVENT_10_interstitials_watched1.
            EXPECT_EQ(engine::Prefs::GetInt("MMP_EVENT_" + c.attribution[0] + "1"), 1);
        }
    }
}

TEST_F(MilestoneTest, LevelEndsSendTheFinishEventAndTheReachedMilestoneOnce) {
    // A level ended with false sends the finish event alone, even for level 3, and must not use up
    // the milestone.
    data_->IncrementLevelPlayed(3, false);
    EXPECT_TRUE(attribution_.empty());
    EXPECT_EQ(analytics_, std::vector<std::string>{"kx_level_finished"});
    // The first true for level 3 sends the milestone ahead of the finish event. The repeat finds
    // it already sent, and level 4 is no milestone, so both add just a finish event: five
    // analytics events in all.
    data_->IncrementLevelPlayed(3, true);
    data_->IncrementLevelPlayed(3, true);
    data_->IncrementLevelPlayed(4, true);
    EXPECT_EQ(attribution_, std::vector<std::string>{"3_level_reached"});
    EXPECT_EQ(analytics_,
              (std::vector<std::string>{"kx_level_finished", "kx_3_level_reached", "kx_level_finished",
                                        "kx_level_finished", "kx_level_finished"}));
}

} // namespace
