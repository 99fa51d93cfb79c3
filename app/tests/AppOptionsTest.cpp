/*
 * Checks the command-line parser from both sides: a full set of valid options must land in the
 * matching fields, and bad arguments must give no options and an error that names the culprit.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    auto options =
        app::ParseAppOptions({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/d",
                              "--assets", "/tmp/a", "--screenshot", "shot.png", "--input", "in.json",
                              "--record-input", "out.json", "--log-file", "run.log"},
                             error);
    // ASSERT stops the test here, as the checks below dereference the result.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 120);
    EXPECT_EQ(options->seed, 7u);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->assetsDir, "/tmp/a");
    EXPECT_EQ(options->screenshot, "shot.png");
    EXPECT_EQ(options->inputFile, "in.json");
    EXPECT_EQ(options->recordInputFile, "out.json");
    EXPECT_EQ(options->logFile, "run.log");
}

TEST(AppOptions, RejectsBadArgumentsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // A missing value is reported by option name, a bad value by its quoted text. "12x" starts
    // with a valid number, so parsing must consume the whole string; 99999999999 exceeds
    // 4294967295, the largest 32-bit unsigned value.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "\"0\""},
        {{"--frames", "12x"}, "\"12x\""},
        {{"--frames", "-3"}, "\"-3\""},
        {{"--seed", "99999999999"}, "\"99999999999\""},
        {{"--fullscreen"}, "\"--fullscreen\""},
        {{"--input"}, "--input needs a value"},
        {{"--log-file"}, "--log-file needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseAppOptions(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

} // namespace
