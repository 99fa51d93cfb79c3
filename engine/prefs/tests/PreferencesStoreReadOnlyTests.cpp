/*
 * Checks that a store without write access still serves its saved values, keeps changes in memory
 * and leaves the folder untouched. Each case saves real values, then sets the modes of the file
 * and the folder, and opens the store again as an unprivileged user. That part may run in a forked
 * child, so everything it observes is packed into one line of text, sent through a pipe and
 * compared by the parent.
 */
#include "engine/prefs/PreferencesStore.h"

#include "PrefsTestSupport.h"
#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

constexpr uid_t kNobody = 65534;

// Runs `body` and returns the text it gives. Root writes through any mode bits, so under root the
// body runs in a child process that has dropped to an unprivileged user.
std::string AsUnprivileged(const std::function<std::string()>& body) {
    if (geteuid() != 0)
        return body();
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group is dropped first, because after setuid the process no longer has the right to
        // change it.
        std::string out = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? body() : "cannot drop privileges";
        const ssize_t written = write(fds[1], out.data(), out.size());
        // _exit skips the exit handlers inherited from the parent and keeps the child from
        // returning into the test.
        _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    // The parent closes its own write end, since read reports the end of the data only once no
    // write end is open.
    close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // The child is reaped after the pipe is drained. Waiting first could hang on a child that is
    // blocked on a full pipe.
    waitpid(child, &status, 0);
    return out;
}

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    bool killedAfterFlush; // the values wait in the journal of a run that never closed the store
};

// Writes the saved values; with `killed`, from a process that ends without closing the store.
void WriteSavedValues(const std::filesystem::path& folder, bool killed) {
    auto write = [&](PreferencesStore& store) {
        store.SetString("KX_PLAYER_SAMPLE1", "1-tournament");
        store.SetInt("KX_MUSIC", 0);
        return store.Save();
    };
    if (!killed) {
        // This store is destroyed on return, so the connection closes normally and the test then
        // expects a single file in the folder.
        PreferencesStore store(folder);
        ASSERT_TRUE(write(store));
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferencesStore store(folder);
        _exit(write(store) ? 0 : 1); // the store stays open: the journal is left as a kill leaves it
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class ReadOnlyStoreTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, ServesWhatIsOnDiskKeepsChangesInMemoryAndWritesNothing) {
    TempFolder folder;
    const auto file = folder.path() / PreferencesStore::kFileName;
    WriteSavedValues(folder.path(), GetParam().killedAfterFlush);
    const std::string before = ReadBytes(file);
    const auto entriesBefore = folder.EntriesStartingWith("");
    // A store that stays open has its -wal journal and -shm index beside the database, hence three
    // entries. A normal close leaves one.
    ASSERT_EQ(entriesBefore.size(), GetParam().killedAfterFlush ? 3u : 1u) << "the journal is there or not";
    // The unprivileged user must own the entries for the owner bits to apply. For anyone else,
    // mode 0644 would make the file of the ReadOnlyFolder case read-only too.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
        for (const auto& name : entriesBefore)
            ASSERT_EQ(chown((folder.path() / name).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(file.c_str(), GetParam().fileMode), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), GetParam().folderMode), 0);

    const std::string seen = AsUnprivileged([&] {
        // The capture is made inside the body because, under root, the messages are logged in
        // another process.
        ScopedLogCapture log;
        PreferencesStore store(folder.path());
        // The default of 1 differs from the saved 0, so music=0 proves that the value came from
        // disk.
        std::string out =
            store.GetString("KX_PLAYER_SAMPLE1") + " music=" + std::to_string(store.GetInt("KX_MUSIC", 1));
        store.SetInt("KX_MUSIC", 1);
        out += " changed=" + std::to_string(store.GetInt("KX_MUSIC"));
        out += std::string(" saved=") + (store.Save() ? "yes" : "no");
        out += std::string(" persistent=") + (store.IsPersistent() ? "yes" : "no");
        out += " errors=" + std::to_string(log.Count(LogLevel::Error));
        out += std::string(" saying=") + (log.Contains(LogLevel::Error, "saving is off") ? "yes" : "no");
        return out;
    });
    chmod(folder.path().c_str(), 0700);
    chmod(file.c_str(), 0600);
    // The single error covers the open, the change and the refused save together, so a store that
    // complained at each step would fail here.
    EXPECT_EQ(seen, "1-tournament music=0 changed=1 saved=no persistent=no errors=1 saying=yes");
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(folder.EntriesStartingWith(""), entriesBefore) << "nothing created or moved beside it";
}

INSTANTIATE_TEST_SUITE_P(Prefs, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0755, false},
                                           ReadOnlyCase{"ReadOnlyFolder", 0644, 0555, false},
                                           ReadOnlyCase{"BothReadOnly", 0444, 0555, false},
                                           ReadOnlyCase{"ReadOnlyFileAfterAKill", 0444, 0755, true}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace engine
