/*
 * Drives a preferences store through its public calls and compares what it answers from memory
 * with what a separate SQLite connection finds in its file. Most cases write through one store,
 * flush it by Save, Tick or destruction, and then open a new store on the same folder or read the
 * rows directly. Within a fixture test the stores share one folder and one log capture, so error
 * and warning counts add up across reopens. The cases without the fixture cover memory-only use,
 * the choice of the default folder and the fallback when a folder cannot be used.
 */
#include "engine/prefs/PreferencesStore.h"

#include "PrefsTestSupport.h"
#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using testing::RowsOnDisk;
using testing::TempFolder;

// gtest builds a new fixture for each test, so rows and log counts never carry over. A store held
// in a local of the test body dies before these members, so its final flush still finds the
// folder.
class PreferencesStoreTest : public ::testing::Test {
protected:
    // A second call reads back only what reached the disk, provided the earlier store has flushed
    // or been destroyed.
    std::unique_ptr<PreferencesStore> Open() { return std::make_unique<PreferencesStore>(folder_.path()); }
    std::filesystem::path File() const { return folder_.path() / PreferencesStore::kFileName; }

    ScopedLogCapture log_;
    TempFolder folder_;
};

// Picks the setter from the alternative that the variant holds, so one table of cases can cover
// the three types.
void Store(PreferencesStore& store, const std::string& key, const PrefValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // `v` is a const reference; without the decay above, neither comparison would match
            // and numbers would take the string branch.
            if constexpr (std::is_same_v<T, int32_t>)
                store.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(key, v);
            else
                store.SetString(key, v);
        },
        value);
}

// Reads `key` with the type of `expected`, under a default that differs from it.
void ExpectValue(const PreferencesStore& store, const std::string& key, const PrefValue& expected) {
    if (const auto* i = std::get_if<int32_t>(&expected)) {
        // An expected 7 is read under the default 8 and any other number under 7, so a lost key
        // cannot pass by returning its default.
        EXPECT_EQ(store.GetInt(key, *i == 7 ? 8 : 7), *i) << key;
    } else if (const auto* f = std::get_if<float>(&expected)) {
        // This fixed default tells a lost key apart only while no case expects 7.0f, and the table
        // has none.
        const float got = store.GetFloat(key, 7.0f);
        // NaN is unequal to itself, so an equality check would fail even on a correct round trip.
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got)) << key;
        else
            EXPECT_EQ(got, *f) << key; // exact: the store must not round through text
    } else {
        EXPECT_EQ(store.GetString(key, "<default>"), std::get<std::string>(expected)) << key;
    }
}

struct ValueCase {
    std::string key;
    PrefValue value;
};

// Built once and shared by reference. Keys must stay unique, because all the cases are written to
// one store before they are read back, and a repeated key would overwrite the earlier value.
const std::vector<ValueCase>& ValueCases() {
    static const std::vector<ValueCase> cases = {
        {"int.zero", int32_t{0}},
        {"int.negative", int32_t{-42}},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.zero", 0.0f},
        {"float.fraction", -1.1f},
        {"float.max", FLT_MAX},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("Größe \xE2\x9C\x93 \xF0\x9F\x8E\xAE")},
        {"string.quotes", std::string("it's \"quoted\" and \\escaped\\")},
        {"string.json", std::string(R"({"data":["a","b"]})")},
        {"string.lines", std::string("line1\nline2\r\n\tend")},
        {"string.long", std::string(200000, 'x')},
        {"", std::string("the empty key")},
    };
    return cases;
}

TEST_F(PreferencesStoreTest, ValuesRoundTripInMemoryAndAcrossReopen) {
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& c : ValueCases())
            Store(*store, c.key, c.value);
        // Reads start only after the last write, so a write that disturbs another key is caught
        // too.
        for (const auto& c : ValueCases()) {
            EXPECT_TRUE(store->HasKey(c.key)) << c.key;
            ExpectValue(*store, c.key, c.value);
        }
        // An explicit Save lets the test see the result; a flush in the destructor has no return
        // value to check.
        ASSERT_TRUE(store->Save());
    }
    auto reopened = Open();
    for (const auto& c : ValueCases()) {
        EXPECT_TRUE(reopened->HasKey(c.key)) << c.key;
        ExpectValue(*reopened, c.key, c.value);
    }
    // The capture spans both stores, so a value that was complained about while saving or while
    // loading fails here.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(PreferencesStoreTest, MissingKeysGiveTheDefault) {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent", -5), -5);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    // With no default passed, an int reads as 0 and a string as empty.
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetString("absent"), "");
}

// Types are not converted, even where it looks harmless: a stored 3 does not read as 3.0f, and
// "12" is not parsed as 12. HasKey ignores the type, so it stays true throughout.
TEST_F(PreferencesStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    struct Case {
        PrefValue stored;
        int32_t expectInt;
        float expectFloat;
        std::string expectString;
    };
    // Defaults used below: int -1, float -2.5, string "def".
    const std::vector<Case> cases = {
        {int32_t{3}, 3, -2.5f, "def"},
        {1.5f, -1, 1.5f, "def"},
        {std::string("12"), -1, -2.5f, "12"},
    };
    // Pass 0 writes and reads in memory, and its store flushes when it dies at the end of the loop
    // body. Pass 1 writes nothing, so the same expectations are then met from disk.
    for (int pass = 0; pass < 2; ++pass) {
        auto store = Open();
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string key = "k" + std::to_string(i);
            if (pass == 0)
                Store(*store, key, cases[i].stored);
            SCOPED_TRACE(key + (pass == 0 ? " before reopen" : " after reopen"));
            EXPECT_TRUE(store->HasKey(key));
            EXPECT_EQ(store->GetInt(key, -1), cases[i].expectInt);
            EXPECT_EQ(store->GetFloat(key, -2.5f), cases[i].expectFloat);
            EXPECT_EQ(store->GetString(key, "def"), cases[i].expectString);
        }
    }
}

TEST_F(PreferencesStoreTest, SettingAnotherTypeReplacesTheValue) {
    {
        auto store = Open();
        store->SetInt("KEY", 5);
        store->SetString("KEY", "five");
        EXPECT_EQ(store->GetInt("KEY", -1), -1);
        EXPECT_EQ(store->GetString("KEY"), "five");
    }
    // The reopened store shows that the string replaced the int in the file as well, and not just
    // in memory.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("KEY", -1), -1);
    EXPECT_EQ(reopened->GetString("KEY"), "five");
}

// There is no Save here: the values reach the second store through the flush on destruction. Three
// spellings must end up as three rows.
TEST_F(PreferencesStoreTest, KeysAreCaseSensitive) {
    {
        auto store = Open();
        store->SetInt("Level", 1);
        store->SetInt("LEVEL", 2);
        store->SetInt("level", 3);
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Level"), 1);
    EXPECT_EQ(reopened->GetInt("LEVEL"), 2);
    EXPECT_EQ(reopened->GetInt("level"), 3);
    // This spelling was never written, so a lookup that folds case would be caught here.
    EXPECT_FALSE(reopened->HasKey("LeVeL"));
}

TEST_F(PreferencesStoreTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = Open();
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        // Puts "drop" on disk first, so that the later deletion has to remove a real row and not
        // just cancel a pending write.
        ASSERT_TRUE(store->Save());
        store->DeleteKey("drop");
        // Deleting an absent key is allowed and must not upset the deletion that is already
        // pending.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("drop"));
        EXPECT_EQ(store->GetInt("drop", -1), -1);
    }
    auto reopened = Open();
    EXPECT_TRUE(reopened->HasKey("keep"));
    EXPECT_FALSE(reopened->HasKey("drop"));
}

TEST_F(PreferencesStoreTest, DeleteAllLeavesNoOldRowsAfterTheFlush) {
    auto store = Open();
    store->SetInt("old1", 1);
    store->SetString("old2", "x");
    ASSERT_TRUE(store->Save());
    // Known only in memory when DeleteAll comes, so the clear has to drop pending writes along
    // with saved rows.
    store->SetInt("unsaved", 3);
    store->DeleteAll();
    // Written after the clear, so the flush must empty the table before it inserts; the other
    // order would lose this row.
    store->SetInt("after", 4);
    EXPECT_FALSE(store->HasKey("old1"));
    EXPECT_FALSE(store->HasKey("unsaved"));
    // Not flushed yet: the disk still has the old rows.
    EXPECT_EQ(RowsOnDisk(File()).size(), 2u);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(RowsOnDisk(File()), (std::map<std::string, std::string>{{"after", "4"}}));
}

// A clear with no write after it must still mark the store as changed. Otherwise destruction would
// skip the flush and "a" would be back at the next open.
TEST_F(PreferencesStoreTest, DeleteAllAloneIsAPendingChange) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    store->DeleteAll();
    EXPECT_TRUE(store->HasUnsavedChanges());
    store.reset();
    EXPECT_TRUE(RowsOnDisk(File()).empty());
}

TEST_F(PreferencesStoreTest, SqlMetacharactersInKeysAndValuesAreData) {
    const std::vector<std::string> texts = {
        "'; DROP TABLE prefs; --", "\" OR 1=1 --", "?1 ?2 :name @x $y", "%_\\", "a'b''c",
        "); DELETE FROM prefs; (",
    };
    {
        auto store = Open();
        // An unrelated row that must survive; a delete that reaches too far would take it along.
        store->SetInt("canary", 99);
        for (const auto& t : texts)
            store->SetString(t, t);
        // Saving before the deletes sends the texts through the writing path and the deleting path
        // in separate flushes.
        ASSERT_TRUE(store->Save());
        for (const auto& t : texts)
            store->DeleteKey(t + "x"); // absent keys: must delete nothing else
        ASSERT_TRUE(store->Save());
    }
    const auto rows = RowsOnDisk(File());
    // Six texts plus the canary make 7 rows; fewer would mean that keys were merged or rows
    // removed.
    EXPECT_EQ(rows.size(), texts.size() + 1);
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("canary"), 99);
    for (const auto& t : texts)
        EXPECT_EQ(reopened->GetString(t), t);
}

// Tick takes the current time, not the time elapsed since the last call. With an interval of 2,
// flushes fall at 2 and 4 but not at 1 or 3.
TEST_F(PreferencesStoreTest, WritesReachTheDiskOnlyOnAFlush) {
    auto store = Open();
    store->SetAutoSaveInterval(2.0);
    store->SetInt("a", 1);
    EXPECT_TRUE(store->HasUnsavedChanges());
    store->Tick(1.0);
    EXPECT_TRUE(RowsOnDisk(File()).empty()) << "flushed before the interval";
    store->Tick(2.0);
    EXPECT_EQ(RowsOnDisk(File()).size(), 1u);
    EXPECT_FALSE(store->HasUnsavedChanges());

    store->SetInt("b", 2);
    // Only one second after the flush at 2, so "b" has to wait until 4.
    store->Tick(3.0);
    EXPECT_EQ(RowsOnDisk(File()).size(), 1u) << "flushed twice within one interval";
    store->Tick(4.0);
    EXPECT_EQ(RowsOnDisk(File()).size(), 2u);

    // A later engine restarts real time from zero; saving must not stall until it catches up.
    store->SetInt("c", 3);
    // Time falls from 4 back to 0. A store that kept counting from its flush at 4 would hold "c"
    // until 6, but it must be on disk by 2.
    store->Tick(0.0);
    store->Tick(2.0);
    EXPECT_EQ(RowsOnDisk(File()).size(), 3u);
}

// Start-up opens the store every run: opening a new one must cost no commit, and its first flush
// still makes a store that reopens with the values (and that a failed first flush can retry).
TEST_F(PreferencesStoreTest, OpeningANewStoreWritesNothingUntilItsFirstFlush) {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    // This overload of file_size throws when the file is absent, so opening must create the file
    // yet leave it at zero bytes.
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
    // SQLite keeps its write-ahead log beside the database under this suffix, so a commit parked
    // there would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal"));
    store.reset();
    EXPECT_EQ(std::filesystem::file_size(File()), 0u) << "a store with nothing to save wrote anyway";

    store = Open();
    store->SetInt("launches", 1);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(RowsOnDisk(File()), (std::map<std::string, std::string>{{"launches", "1"}}));
    // The second flush meets a table and a row that already exist, so it has to update where the
    // first one had to create.
    store->SetInt("launches", 2);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Open()->GetInt("launches"), 2);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(PreferencesStoreTest, AFailedFirstFlushOfANewStoreIsRetried) {
    auto store = Open();
    // Another program puts a table of another layout in the new file before the first flush.
    testing::ExecOnDisk(File(), "CREATE TABLE prefs (name TEXT)");
    // The table now in the file lacks the columns the store writes, which makes this first flush
    // fail.
    store->SetString("name", "Ana");
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, File().string()));
    EXPECT_TRUE(store->HasUnsavedChanges());

    testing::ExecOnDisk(File(), "DROP TABLE prefs");
    // With the conflicting table gone, the same pending change goes through without being set
    // again.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(RowsOnDisk(File()), (std::map<std::string, std::string>{{"name", "Ana"}}));
}

TEST_F(PreferencesStoreTest, DestructionFlushes) {
    // The temporary store dies at the end of this statement, so its destructor has run before the
    // rows are read.
    Open()->SetString("name", "Ana");
    EXPECT_EQ(RowsOnDisk(File()), (std::map<std::string, std::string>{{"name", "Ana"}}));
}

TEST_F(PreferencesStoreTest, AFailedFlushKeepsChangesAndSaysSo) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    // Renaming hides the table from the open store but keeps its rows, so the failure can be
    // undone later.
    testing::ExecOnDisk(File(), "ALTER TABLE prefs RENAME TO hidden");
    store->SetInt("b", 2);
    // A write and a deletion are both pending when the flush fails, so both kinds of change have
    // to be kept.
    store->DeleteKey("a");
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, File().string()));
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("b"), 2);

    testing::ExecOnDisk(File(), "ALTER TABLE hidden RENAME TO prefs");
    EXPECT_TRUE(store->Save());
    // Renaming brought the row "a" back, so seeing "b" alone proves that the retry applied the
    // deletion as well as the write.
    EXPECT_EQ(RowsOnDisk(File()), (std::map<std::string, std::string>{{"b", "2"}}));
}

TEST_F(PreferencesStoreTest, ALastingSaveFailureIsReportedOnceUntilSavingWorksAgain) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    testing::ExecOnDisk(File(), "ALTER TABLE prefs RENAME TO hidden");
    store->SetAutoSaveInterval(1.0);
    store->SetInt("a", 2);
    // With an interval of 1, each of these ticks is due, which gives five failed attempts at the
    // times 1 to 5.
    for (int second = 1; second <= 5; ++second)
        store->Tick(second);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1u) << "five failed flushes, one report";
    EXPECT_TRUE(store->HasUnsavedChanges());

    testing::ExecOnDisk(File(), "ALTER TABLE hidden RENAME TO prefs");
    // The first good flush reports the recovery and arms the error report again.
    store->Tick(6);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "saving works again"));
    testing::ExecOnDisk(File(), "ALTER TABLE prefs RENAME TO hidden");
    store->SetInt("a", 3);
    store->Tick(7);
    // The count runs over the whole test: one report for the first outage and one for the second.
    EXPECT_EQ(log_.Count(LogLevel::Error), 2u) << "a new failure after a good flush is told again";
    // The value 3 is still pending, so the table has to be back before the store flushes on
    // destruction.
    testing::ExecOnDisk(File(), "ALTER TABLE hidden RENAME TO prefs");
}

TEST_F(PreferencesStoreTest, RowsThatDoNotMatchTheirTypeAreSkippedWithAWarning) {
    // This short-lived store creates the table that the raw INSERT below relies on.
    Open()->SetInt("good", 1);
    // The first value is not a number, 5000000000 is above the int32_t maximum of 2147483647, and
    // 1e300 is beyond the float range of about 3.4e38.
    testing::ExecOnDisk(File(), "INSERT INTO prefs (key, type, value) VALUES ('bad-int', 0, 'text'),"
                                " ('huge-int', 0, 5000000000), ('huge-float', 1, 1e300)");
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 1);
    for (const char* key : {"bad-int", "huge-int", "huge-float"}) {
        // A bad row is left out whole, not clamped or zeroed, so readers get their own default for
        // it.
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, key)) << key;
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST(PreferencesStoreMemoryTest, InMemoryStoreWorksWithoutDisk) {
    auto store = PreferencesStore::InMemory();
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("a", 1);
    // For a store that was asked to live in memory, Save counts as success; one that fell back to
    // memory returns false instead.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST(PreferencesStoreFolderTest, DefaultFolderFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. Later on, the old
    // pointers serve only to tell unset from set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg; // nullptr: unset
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/u", "/data/xdg/Game"},
        {nullptr, "/home/u", "/home/u/.local/share/Game"},
        {"relative/dir", "/home/u", "/home/u/.local/share/Game"}, // relative XDG paths are invalid
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // EXPECT lets the loop go on after a mismatch. An ASSERT would return early and leave the
        // changed environment to later tests.
        EXPECT_EQ(PreferencesStore::DefaultFolder("Game").string(), c.expected)
            << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset at the start is unset again, since an empty value is not the same
    // as no value.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(PreferencesStoreFolderTest, AnUnusableFolderFallsBackToMemoryAndSaysSo) {
    ScopedLogCapture log;
    TempFolder folder;
    const auto blocker = folder.path() / "file-not-folder";
    testing::WriteBytes(blocker, "x");
    // The parent of this path is a regular file, so the folder cannot be created.
    PreferencesStore store(blocker / "sub");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, blocker.string()));
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Save()) << "a save that wrote nothing must not report success";
    // The file that is in the way must keep its content.
    EXPECT_EQ(testing::ReadBytes(blocker), "x");
}

} // namespace
} // namespace engine
