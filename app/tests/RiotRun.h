// Runs the game executable from the run tests and reads back what it logged and drew.
#pragma once

#include "engine/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace run {

// Runs `riot` with `args` and returns the lines of its --log-file. Tests run at once as separate
// processes, so the log is named after `name`, which the caller keeps unique.
inline std::vector<std::string> RunRiot(const std::string& name, const std::string& args) {
    const std::filesystem::path logFile =
        std::filesystem::path(::testing::TempDir()) / ("riot-" + name + ".log");
    std::filesystem::remove(logFile);
    const std::string command =
        std::string(RIOT_EXE) + " " + args + " --log-file " + logFile.string() + " >/dev/null 2>&1";
    std::vector<std::string> lines;
    if (std::system(command.c_str()) == -1)
        return lines;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The PNG a run wrote with --screenshot; none when no file was written. A file that is not a PNG
// throws, naming it.
inline std::optional<engine::Texture2D> ReadShot(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::Texture2D::FromPng("shot", bytes, path.string());
}

// A run name unique within this test process: the prefix, the running test's name and a count.
inline std::string TestRunName(const std::string& prefix) {
    static int run = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return prefix + "-" + (test ? test->name() : "none") + "-" + std::to_string(++run);
}

} // namespace run
