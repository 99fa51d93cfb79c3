// The executable on a saved-data folder it cannot write (a locked or full disk): the player's saved
// values still drive the run, saving is reported off once, and the file is left as it was.

#include "app/tests/ShippedAssets.h"
#include "engine/prefs/PreferencesStore.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Used as both the user id and the group id, so the folder, the file and the game process all
// match when the test starts as root.
constexpr uid_t kNobody = 65534;

// A file that can't be opened reads as an empty string, so a store that vanished during the run
// would differ from its earlier contents.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory iteration has no defined order, and two listings are compared for
// equality.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The file mode goes on the store's file and the folder mode on the folder holding it. The name
// ends up in the test's name and its temporary paths.
struct UnwritableCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
};

class ReadOnlySaveRun : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(ReadOnlySaveRun, TheSavedSampleStillDrivesTheRunAndTheFileIsLeftAlone) {
    // The case name and process id keep the two cases, and test processes running at once, off
    // each other's folders and logs.
    const std::string name = std::string("riot-readonly-") + GetParam().name + "-" + std::to_string(getpid());
    const fs::path data = fs::path(::testing::TempDir()) / (name + "-data");
    const fs::path logFile = fs::path(::testing::TempDir()) / (name + ".log");
    fs::remove_all(data);
    fs::remove(logFile);
    const std::string sampleKey =
        Karvex::ADataManager::GetKey(Karvex::Corevane::KXDataManager::AB_PLAYER_SAMPLE);
    {
        // Seeded while the folder is still writable; the block ends the store's life before the
        // snapshot below is taken.
        engine::PreferencesStore store(data);
        store.SetString(sampleKey, "1-tournament");
        ASSERT_TRUE(store.Save());
    }
    const fs::path file = data / engine::PreferencesStore::kFileName;
    const std::string before = Bytes(file);
    const auto entriesBefore = Entries(data);

    // Root writes through any mode bits: the run then goes as an unprivileged user.
    std::string prefix;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(data.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
        prefix = "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
                 " --clear-groups ";
    }
    // The process running the game owns both paths, so the first permission digit decides. 0444
    // stops the file being opened for writing; 0555 on the folder stops entries being created,
    // renamed or removed, though the file itself stays writable.
    ASSERT_EQ(chmod(file.c_str(), GetParam().fileMode), 0);
    ASSERT_EQ(chmod(data.c_str(), GetParam().folderMode), 0);

    // The log sits beside the data folder, not in it, where it would be refused or would change
    // the listing.
    const std::string command = prefix + RIOT_EXE + " --headless --frames 60 --seed 3 --data-dir " +
                                data.string() + " --assets " + fs::absolute(run::ShippedAssets()).string() +
                                " --log-file " + logFile.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Restored before any assertion can return early, since a folder left at 0555 would block an
    // ordinary user's cleanup.
    chmod(data.c_str(), 0755);
    chmod(file.c_str(), 0644);

    std::vector<std::string> lines;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty()) << command;
    // The status is a wait status, so a normal exit is checked before its code is read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_NE(lines.back().find("[riot] ran 60 frames"), std::string::npos) << lines.back();
    EXPECT_EQ(CountContaining(lines, "[AB Testing] : 1-tournament"), 1u);
    // With the check above, this proves that the saved sample is the only one logged: a second,
    // different value would make this count 2.
    EXPECT_EQ(CountContaining(lines, "[AB Testing] : "), 1u);
    EXPECT_EQ(CountContaining(lines, "saving is off"), 1u) << "reported once";
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Entries(data), entriesBefore) << "nothing created beside the store";
    fs::remove_all(data);
    fs::remove(logFile);
}

// The generator turns each case's name into a test name suffix, so names must be unique and free
// of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(App, ReadOnlySaveRun,
                         ::testing::Values(UnwritableCase{"ReadOnlyFile", 0444, 0755},
                                           UnwritableCase{"ReadOnlyFolder", 0644, 0555}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
