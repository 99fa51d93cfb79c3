/*
 * Puts stores through damaged files and killed processes, using real files in a temporary folder.
 * The bad-file cases plant something unusable under the store's file name, then expect it to be
 * moved aside and a fresh store to work in its place. The crash cases fork a writer, kill it after
 * a given delay and expect its flushes to be whole. In both, a new store is opened at the end, so
 * that the values checked are those that reached the disk.
 */
#include "engine/prefs/PreferencesStore.h"

#include "PrefsTestSupport.h"
#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Fills `file` with a real store of many rows, so that it spans many pages.
std::string MakeHealthyStoreBytes(const std::filesystem::path& folder) {
    {
        // The scope closes the store before the file is read, so the rows are in the main file and
        // not still in a journal beside it.
        PreferencesStore store(folder);
        // 400 values of 100 characters make 40,000 bytes before keys and overhead, so about ten
        // pages or more at SQLite's usual 4096 bytes.
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    return ReadBytes(folder / PreferencesStore::kFileName);
}

// `make` also gets the folder because some cases first build a healthy store there and then damage
// its bytes.
struct BadFileCase {
    std::string name;
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)> make;
    std::string reason; // expected in the error line
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BadStoreFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadStoreFileTest, IsMovedAsideAndDefaultsAreServed) {
    ScopedLogCapture log;
    TempFolder folder;
    const auto file = folder.path() / PreferencesStore::kFileName;
    GetParam().make(folder.path(), file);
    // A directory in the way has no bytes to compare, so the check of the kept contents applies to
    // regular files alone.
    const bool wasFile = std::filesystem::is_regular_file(file);
    const std::string original = wasFile ? ReadBytes(file) : std::string();

    {
        PreferencesStore store(folder.path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << "the error names the file";
        EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason)) << "the error gives the reason";
        // The healthy store behind the Truncated and DamagedPages cases holds key1, so its absence
        // shows that no rows are salvaged from a bad file.
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_EQ(store.GetInt("key1", 17), 17);
        // No Save follows, so the value read back below must have been flushed as the store
        // closed.
        store.SetInt("fresh", 1);
    }

    const auto aside = folder.EntriesStartingWith(std::string(PreferencesStore::kFileName) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "moved aside, never deleted";
    if (wasFile) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data.
        EXPECT_TRUE(ReadBytes(folder.path() / aside[0]) == original) << "the bad file is kept as it was";
    }

    ScopedLogCapture again;
    PreferencesStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(again.Count(LogLevel::Error), 0u) << "the fresh store is healthy";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, BadStoreFileTest,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const auto&, const auto& file) {
                        std::string bytes;
                        // The bytes start 7, 138, 18 and stay below 251, so the file lacks the
                        // text header that SQLite looks for at its start.
                        for (int i = 0; i < 8192; ++i)
                            bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
                        WriteBytes(file, bytes);
                    },
                    "not a database"},
        BadFileCase{"TextFile",
                    [](const auto&, const auto& file) { WriteBytes(file, "LEVEL1=3\nCOINS1=40\n"); },
                    "not a database"},
        BadFileCase{"Truncated",
                    [](const auto& folder, const auto& file) {
                        // The header survives, so the file still passes as a database, but it now
                        // ends inside a page and the later pages are gone.
                        const std::string bytes = MakeHealthyStoreBytes(folder);
                        WriteBytes(file, bytes.substr(0, bytes.size() / 2 + 100));
                    },
                    "malformed"},
        BadFileCase{"DamagedPages",
                    [](const auto& folder, const auto& file) {
                        // With the usual page size, page one ends at byte 4096. Leaving it whole
                        // keeps the header and schema readable, so the damage shows up in the
                        // integrity check instead.
                        std::string bytes = MakeHealthyStoreBytes(folder);
                        // Keep the header, scribble over the b-tree pages.
                        for (size_t i = 4096; i < bytes.size(); i += 7)
                            bytes[i] = static_cast<char>(0xA5);
                        WriteBytes(file, bytes);
                    },
                    "integrity check failed"},
        BadFileCase{"ForeignTable",
                    [](const auto&, const auto& file) {
                        // This is a sound database with a table of the right name, so it passes
                        // the integrity check and fails only when the SELECT asks for columns it
                        // does not have.
                        testing::ExecOnDisk(file, "CREATE TABLE prefs (name TEXT, data BLOB)");
                    },
                    "unexpected table layout"},
        BadFileCase{"DirectoryInTheWay",
                    [](const auto&, const auto& file) { std::filesystem::create_directory(file); },
                    "unable to open"}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return param.param.name; });

TEST(PreferencesStoreRecoveryTest, ASecondBadFileDoesNotReplaceTheFirstOneMovedAside) {
    ScopedLogCapture log;
    TempFolder folder;
    const auto file = folder.path() / PreferencesStore::kFileName;
    WriteBytes(file, std::string(4096, 'A'));
    { PreferencesStore store(folder.path()); }
    // The first open left a fresh store under this name, which has to go before the second bad
    // file can take its place.
    std::filesystem::remove(file);
    WriteBytes(file, std::string(4096, 'B'));
    { PreferencesStore store(folder.path()); }

    const auto aside = folder.EntriesStartingWith(std::string(PreferencesStore::kFileName) + ".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents;
    for (const auto& name : aside)
        contents.insert(ReadBytes(folder.path() / name));
    // A set is compared because the order of the names need not tell which file was moved first.
    EXPECT_EQ(contents, (std::set<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
}

// A child process writes, flushes, signals, then keeps writing and flushing until it is killed
// with SIGKILL at some point in the middle of that; the parent then opens the store.
class CrashTest : public ::testing::TestWithParam<int> {};

// Ends by _exit or by the kill and does not return: code 2 means the first flush failed, 3 that
// the parent could not be told. The ready byte goes out only after Save succeeded, so the values
// written before it must survive a kill at any later moment.
[[noreturn]] void RunWriterChild(const std::filesystem::path& folder, int readyFd) {
    PreferencesStore store(folder);
    for (int i = 0; i < 100; ++i)
        store.SetInt("flushed" + std::to_string(i), i);
    store.SetString("name", "it's flushed");
    if (!store.Save())
        _exit(2);
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1)
        _exit(3);
    for (int n = 1;; ++n) {
        // "counter" and "mirror" always change in the same flush.
        store.SetInt("counter", n);
        // The length cycles from 1000 to 19000 bytes: n = 6 gives 1000 + 6 * 3000 = 19000 and n =
        // 7 starts again at 1000. The flushes thus touch differing numbers of pages.
        store.SetString("payload", std::string(static_cast<size_t>(1000 + n % 7 * 3000),
                                               static_cast<char>('a' + n % 26)));
        store.SetInt("mirror", n);
        // The key is deleted in rounds 3, 6, 9 and so on and set in the others, so the parent can
        // tell from "counter" alone whether it must exist.
        if (n % 3 == 0)
            store.DeleteKey("flushed0");
        else
            store.SetInt("flushed0", 0);
        store.Save();
    }
}

TEST_P(CrashTest, KillNineNeverCorruptsAndKeepsFlushedValues) {
    TempFolder folder;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        RunWriterChild(folder.path(), fds[1]);
    }
    // With this end closed, the read below returns 0 if the child dies early, where it would
    // otherwise block.
    close(fds[1]);
    char ready = 0;
    const ssize_t got = read(fds[0], &ready, 1);
    close(fds[0]);
    if (GetParam() > 0)
        usleep(static_cast<useconds_t>(GetParam()));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The assertions wait until the child is killed and reaped, so a failing one leaves no writer
    // running.
    ASSERT_EQ(got, 1) << "the child failed before its first flush, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

    ScopedLogCapture log;
    PreferencesStore store(folder.path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the store must open cleanly after a crash";
    EXPECT_TRUE(folder.EntriesStartingWith(std::string(PreferencesStore::kFileName) + ".corrupt-").empty());
    // Counting starts at 1 because the writer loop keeps deleting and setting flushed0.
    for (int i = 1; i < 100; ++i)
        EXPECT_EQ(store.GetInt("flushed" + std::to_string(i), -1), i);
    EXPECT_EQ(store.GetString("name"), "it's flushed");
    EXPECT_EQ(store.GetInt("counter", 0), store.GetInt("mirror", 0)) << "a flush is all or nothing";
    const int counter = store.GetInt("counter", 0);
    RecordProperty("flushes_before_kill", counter);
    // At 0 the kill came before the first round was committed, so there is no payload to check. A
    // counter of 9, for example, means flushed0 is deleted (9 % 3 is 0) and the payload has 1000 +
    // 2 * 3000 = 7000 bytes.
    if (counter > 0) {
        EXPECT_EQ(store.HasKey("flushed0"), counter % 3 != 0);
        EXPECT_EQ(store.GetString("payload").size(), static_cast<size_t>(1000 + counter % 7 * 3000));
    }
}

// Kill delays in microseconds after the first flush.
INSTANTIATE_TEST_SUITE_P(Prefs, CrashTest, ::testing::Values(0, 200, 1000, 5000, 20000, 60000));

} // namespace
} // namespace engine
