/*
 * Runs the whole game headless inside the test process through app::RunGame and judges it by its
 * captured log and the preferences it leaves on disk. One test turns two runs into comparable
 * lines of text; the other runs twice on one data folder and reads the saved launch count back.
 * Data folders are cleared first, since values left by an earlier execution could change both
 * results.
 */
#include "app/AppOptions.h"
#include "app/GameRunner.h"

#include "engine/core/Log.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/prefs/PreferencesStore.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RunAndCollectLog(unsigned seed, const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    app::AppOptions options;
    options.headless = true;
    options.frames = 120;
    options.seed = seed;
    options.dataDir = dataDir;
    engine::ScopedLogCapture capture;
    EXPECT_EQ(app::RunGame(options), 0);
    std::vector<std::string> lines;
    // The level goes in front as its number, so a message that only changes level also breaks the
    // comparison, and an error line starts with "2 ".
    for (const auto& entry : capture.entries())
        lines.push_back(std::to_string(static_cast<int>(entry.level)) + " " + entry.message);
    return lines;
}

// Same seed and options on a fresh data folder must give the same log, line for line.
TEST(HeadlessRun, SameSeedGivesTheSameLog) {
    // The runs get different folders, so a log line naming its data folder would make them differ.
    const std::string base = ::testing::TempDir() + "riot-determinism-";
    const auto first = RunAndCollectLog(11, base + "a");
    const auto second = RunAndCollectLog(11, base + "b");
    ASSERT_FALSE(first.empty());
    for (const auto& line : first)
        EXPECT_EQ(line.rfind("2 ", 0), std::string::npos)
            << "no errors while booting the shipped scene: " << line;
    EXPECT_EQ(first, second);
    EXPECT_NE(first.back().find("ran 120 frames"), std::string::npos) << first.back();
}

// The SDK boots from its template once per run, and what it saves survives into the next run.
TEST(HeadlessRun, BootsTheSdkAndKeepsTheLaunchCountAcrossRuns) {
    const std::string data = ::testing::TempDir() + "riot-two-runs";
    // Cleared once, outside the loop: the second run must find what the first one saved, giving
    // counts 1 and then 2.
    std::filesystem::remove_all(data);
    app::AppOptions options;
    options.headless = true;
    options.frames = 30;
    options.dataDir = data;
    const std::string launchKey =
        Karvex::ADataManager::GetKey(Karvex::Corevane::KXDataManager::PLAYER_LAUNCH_COUNT);
    for (int run = 1; run <= 2; ++run) {
        // A new capture in each pass keeps the counts below per run.
        engine::ScopedLogCapture capture;
        ASSERT_EQ(app::RunGame(options), 0);
        int initialised = 0;
        for (const auto& entry : capture.entries())
            initialised += entry.message == "[Corevane] KXManager : Initialize !" ? 1 : 0;
        EXPECT_EQ(initialised, 1) << "run " << run;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u) << "run " << run;
        engine::PreferencesStore store(data);
        EXPECT_EQ(store.GetInt(launchKey, 0), run);
    }
}

} // namespace
