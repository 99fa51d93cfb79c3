/*
 * Drives app::RunGame with JSON input files and checks that scripted touches and keys arrive on
 * their frames, that a recording plays back as the same run, and that unusable input is refused.
 * The fixture's Run gives each named run its own data folder and log file; the tests read that
 * file back through ReadLines and compare logs line by line. Seed and frame count are fixed in
 * Run, which leaves the input as the intended difference between runs.
 */
#include "app/AppOptions.h"
#include "app/GameRunner.h"

#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(KX_APP_TEST_DATA) + "/";

// A file that cannot be opened gives an empty list, and two missing logs would compare equal;
// hence the checks for emptiness, which also guard front() and back().
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class InputReplayRun : public ::testing::Test {
protected:
    // A headless run of 40 frames on a fresh data folder; returns its exit code.
    int Run(const std::string& name, const std::string& input, const std::string& record = {}) {
        const std::string dir = ::testing::TempDir() + "riot-replay-" + name;
        std::filesystem::remove_all(dir);
        app::AppOptions options;
        options.headless = true;
        options.frames = 40;
        options.seed = 5;
        options.dataDir = dir + "/data";
        options.inputFile = input;
        options.recordInputFile = record;
        options.logFile = LogPath(name);
        std::filesystem::create_directories(dir);
        return app::RunGame(options);
    }
    // Run and the tests both derive the path from the run's name, so two runs in one test need
    // different names to keep both logs.
    std::string LogPath(const std::string& name) const {
        return ::testing::TempDir() + "riot-replay-" + name + ".log";
    }
    engine::ScopedLogCapture capture_; // keeps the runs off the console
};

TEST_F(InputReplayRun, ReplayedTouchesReachTheInputSystemTheSameOnEveryRun) {
    ASSERT_EQ(Run("a", kData + "touches.json"), 0);
    ASSERT_EQ(Run("b", kData + "touches.json"), 0);
    const auto first = ReadLines(LogPath("a"));
    const auto second = ReadLines(LogPath("b"));
    EXPECT_EQ(first, second);
    // On frame 20 two touches begin together, and touch 1 ends before touch 0, so the fingers must
    // be told apart by their ids.
    for (const char* line : {
             "[Input] frame 10: touch 0 began at (624.0, 900.0)",
             "[Input] frame 14: touch 0 ended at (800.0, 950.0)",
             "[Input] frame 20: touch 0 began at (300.0, 1200.0)",
             "[Input] frame 20: touch 1 began at (900.0, 1200.0)",
             "[Input] frame 22: touch 1 ended at (900.0, 1250.0)",
             "[Input] frame 24: touch 0 ended at (320.0, 1200.0)",
             "[Input] frame 26: key Space down",
             "[Input] frame 27: key Space up",
         })
        EXPECT_TRUE(Has(first, line)) << line;
    ASSERT_FALSE(first.empty());
    // 40 frames of 1/60 s make 0.666667 s: game time follows the frame count, not the clock.
    EXPECT_EQ(first.back(), "[riot] ran 40 frames, 0.666667 s of game time");
    for (const auto& line : first)
        EXPECT_EQ(line.rfind("Error: ", 0), std::string::npos) << line;
}

// What a run records replays into the same run.
TEST_F(InputReplayRun, ARecordedRunReplaysToTheSameLog) {
    const std::string recorded = ::testing::TempDir() + "riot-replay-recorded.json";
    ASSERT_EQ(Run("rec", kData + "touches.json", recorded), 0);
    ASSERT_EQ(Run("play", recorded), 0);
    auto original = ReadLines(LogPath("rec"));
    auto replayed = ReadLines(LogPath("play"));
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(original.back(), "[riot] recorded 10 input events to " + recorded);
    // The recording line has no counterpart in the replayed log, and the first lines name
    // different input files. Both are evened out so that the rest must match exactly.
    original.pop_back();
    ASSERT_FALSE(replayed.empty());
    original.front() = replayed.front(); // "[riot] replaying 10 input events from <file>"
    EXPECT_EQ(original, replayed);
}

// Refusal means a non-zero exit code, an error naming the file and no boot message. A missing file
// is held to the same exit code rule, with its own error text.
TEST_F(InputReplayRun, AMalformedInputFileIsRefusedBeforeTheRunStarts) {
    EXPECT_NE(Run("bad", kData + "bad-input.json"), 0);
    EXPECT_TRUE(
        capture_.Contains(engine::LogLevel::Error, "bad-input.json: entry 1: unknown event type \"pinch\""));
    EXPECT_FALSE(capture_.Contains(engine::LogLevel::Info, "[riot] boot"));
    const auto log = ReadLines(LogPath("bad"));
    ASSERT_EQ(log.size(), 1u) << "the error reaches the log file too";
    EXPECT_NE(log[0].find("entry 1"), std::string::npos);

    EXPECT_NE(Run("missing", kData + "no-such-file.json"), 0);
    EXPECT_TRUE(
        capture_.Contains(engine::LogLevel::Error, "no-such-file.json: the input file could not be read"));
}

} // namespace
