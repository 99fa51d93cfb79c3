/*
 * Checks which store the static Prefs calls act on and when their writes reach the disk. A test
 * installs a PrefsSystem with a disk or memory store, or none at all, then moves the engine
 * through time, pause or shutdown and compares values or rows.
 */
#include "engine/prefs/Prefs.h"

#include "PrefsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class PrefsTest : public EngineTest {
protected:
    // The store set here is reached through static calls, so an override left in place would leak
    // into the next test.
    ~PrefsTest() override { Prefs::SetStore(nullptr); }

    PrefsSystem& InstallDiskStore() {
        return *engine().AddSystem(
            std::make_unique<PrefsSystem>(std::make_unique<PreferencesStore>(folder_.path())));
    }
    std::map<std::string, std::string> Disk() const {
        return RowsOnDisk(folder_.path() / PreferencesStore::kFileName);
    }

    TempFolder folder_;
};

TEST_F(PrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesAreRefusedLoudly) {
    EXPECT_EQ(Prefs::Store(), nullptr);
    EXPECT_EQ(Prefs::GetInt("LEVEL1", 4), 4);
    EXPECT_EQ(Prefs::GetFloat("VOLUME1", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("NAME1", "anon"), "anon");
    EXPECT_FALSE(Prefs::HasKey("LEVEL1"));
    // The setter returns nothing, so the log entry naming the key is the sign that the write was
    // refused.
    Prefs::SetInt("LEVEL1", 3);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "'LEVEL1' was not stored"));
    EXPECT_FALSE(Prefs::Save()) << "nothing was saved";
}

TEST_F(PrefsTest, ActsOnTheEnginesStoreUnlessAnotherIsSet) {
    PreferencesStore& engineStore =
        engine().AddSystem(std::make_unique<PrefsSystem>(PreferencesStore::InMemory()))->store();
    Prefs::SetInt("i", 1);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "x");
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    EXPECT_EQ(engineStore.GetInt("i"), 1);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(Prefs::GetString("s"), "x");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1) << "another type reads as the default";
    EXPECT_FALSE(Prefs::HasKey("gone"));

    {
        auto other = PreferencesStore::InMemory();
        // Takes a plain pointer, so `other` keeps ownership and may die while it is still set.
        Prefs::SetStore(other.get());
        Prefs::SetInt("i", 2);
        EXPECT_EQ(other->GetInt("i"), 2);
        EXPECT_EQ(engineStore.GetInt("i"), 1);
    } // dies while set: the facade must not keep acting on it
    EXPECT_EQ(Prefs::Store(), &engineStore);
    // Still 1: the write of 2 went only to the store that has since died.
    EXPECT_EQ(Prefs::GetInt("i"), 1);

    Prefs::DeleteAll();
    EXPECT_FALSE(engineStore.HasKey("i"));
    EXPECT_FALSE(engineStore.HasKey("s"));
}

TEST_F(PrefsTest, ChangesReachTheDiskWithinAFewSecondsOfRealTime) {
    InstallDiskStore();
    Prefs::SetInt("LEVEL1", 7);
    Advance(1.0);
    EXPECT_TRUE(Disk().empty()) << "each write must not cost a disk flush";
    // One second is short of the interval; adding a whole interval makes the flush due.
    Advance(PreferencesStore::kDefaultAutoSaveInterval);
    EXPECT_EQ(Disk(), (std::map<std::string, std::string>{{"LEVEL1", "7"}}));
}

TEST_F(PrefsTest, SaveFlushesAtOnce) {
    InstallDiskStore();
    Prefs::SetString("NAME1", "Ana");
    // No time passes in this test, so the row can have come only from Save.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Disk(), (std::map<std::string, std::string>{{"NAME1", "Ana"}}));
}

// Writes from the application callbacks, as game code does on pause and quit.
class CallbackWriter : public Script {
public:
    void OnApplicationPause(bool paused) override {
        // The callback also takes false, for resuming, which must not write.
        if (paused)
            Prefs::SetInt("PAUSED", 1);
    }
    void OnApplicationQuit() override { Prefs::SetInt("QUIT", 1); }
    void OnDestroy() override { Prefs::SetInt("DESTROYED", 1); }
};

TEST_F(PrefsTest, GoingToTheBackgroundFlushesWhatThePauseCallbacksWrote) {
    InstallDiskStore();
    GameObject::Create("Writer")->AddComponent<CallbackWriter>();
    Step();
    Prefs::SetInt("BEFORE", 1);
    engine().SetPaused(true);
    // The flush has to come after the pause callbacks, or "PAUSED" would be missing; "BEFORE"
    // shows that earlier pending writes go along.
    Step();
    EXPECT_EQ(Disk(), (std::map<std::string, std::string>{{"BEFORE", "1"}, {"PAUSED", "1"}}));
}

TEST_F(PrefsTest, QuittingFlushesWritesOfQuitAndDestroyCallbacks) {
    const auto file = folder_.path() / PreferencesStore::kFileName;
    {
        // A separate engine lets the test look at the disk both after Shutdown and after
        // destruction.
        Engine own;
        own.AddSystem(std::make_unique<PrefsSystem>(std::make_unique<PreferencesStore>(folder_.path())));
        GameObject::Create("Writer")->AddComponent<CallbackWriter>();
        own.Step();
        own.Shutdown();
        EXPECT_EQ(RowsOnDisk(file), (std::map<std::string, std::string>{{"QUIT", "1"}}));
    }
    // "DESTROYED" arrives only when the engine dies, so the store has to outlive the objects whose
    // OnDestroy still writes.
    EXPECT_EQ(RowsOnDisk(file), (std::map<std::string, std::string>{{"DESTROYED", "1"}, {"QUIT", "1"}}));
}

} // namespace
} // namespace engine::testing
