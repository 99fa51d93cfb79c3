// The game executable on a copy of the shipped content whose SDK configuration is broken: the
// error names the file and the field, the SDK still starts (on the configuration's defaults) and
// the run goes on to its last frame.

#include "app/tests/CopiedAssets.h"
#include "app/tests/ShippedAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RiotRun {
    int status = -1;
    std::vector<std::string> lines;
    size_t Count(const std::string& text) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

// Runs `riot` headless for 30 frames on `assets` with a fresh data folder; its exit status and log.
RiotRun RunRiot(const fs::path& assets, const std::string& name) {
    const fs::path base = fs::path(::testing::TempDir()) / ("riot-broken-config-" + name);
    const fs::path data = base.string() + "-data", logFile = base.string() + ".log";
    fs::remove_all(data);
    fs::remove(logFile);
    const std::string command = std::string(RIOT_EXE) + " --headless --frames 30 --seed 2 --data-dir " +
                                data.string() + " --assets " + assets.string() + " --log-file " +
                                logFile.string() + " >/dev/null 2>&1";
    RiotRun run;
    const int raw = std::system(command.c_str());
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

TEST(BrokenSdkConfigRun, TheGameStartsWithTheSdkOnItsDefaultsAndSaysWhatWasWrong) {
    struct Case {
        const char* name;
        const char* config;
        const char* error;
    };
    const Case cases[] = {
        {"type", R"({"gameKxId": 5, "SoundMusic": true})", "KXConfigData.asset.json: field 'gameKxId'"},
        {"list", R"({"ABSamples": "music"})", "KXConfigData.asset.json: field 'ABSamples': expected a list"},
        {"cut", R"({"gameKxId": )", "KXConfigData.asset.json: not valid JSON"},
        {"array", "[]", "KXConfigData.asset.json: expected an object of KXConfig fields"},
    };
    const fs::path assets = run::CopyAssets("broken-config");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(assets / "KXConfigData.asset.json", std::ios::trunc) << c.config;
        const RiotRun run = RunRiot(assets, c.name);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.Count(c.error), 1u) << "the error names the file and what is wrong in it";
        EXPECT_EQ(run.Count("(using the defaults of KXConfig)"), 1u);
        EXPECT_EQ(run.Count("[Corevane] KXManager : Initialize !"), 1u) << "the SDK started";
        // The defaults hold no ad-unit ids: the ads say they are off instead of vanishing silently.
        EXPECT_EQ(run.Count("[Corevane][CONFIG][Ads] not init"), 1u);
        EXPECT_EQ(run.Count("[riot] ran 30 frames"), 1u);
    }
    fs::remove_all(assets);
}

} // namespace
