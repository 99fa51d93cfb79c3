#include "app/AppOptions.h"
#include "app/GameRunner.h"

#include "engine/core/ScopedLogCapture.h"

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
    for (const auto& entry : capture.entries())
        lines.push_back(std::to_string(static_cast<int>(entry.level)) + " " + entry.message);
    return lines;
}

// Same seed and options on a fresh data folder must give the same log, line for line.
TEST(HeadlessRun, SameSeedGivesTheSameLog) {
    const std::string base = ::testing::TempDir() + "riot-determinism-";
    const auto first = RunAndCollectLog(11, base + "a");
    const auto second = RunAndCollectLog(11, base + "b");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first.back().find("ran 120 frames"), std::string::npos) << first.back();
}

} // namespace
