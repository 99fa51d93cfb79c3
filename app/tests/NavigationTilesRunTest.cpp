// The navigation tiles baked into the content, as the game executable uses them.

#include "app/tests/CopiedAssets.h"
#include "app/tests/RiotRun.h"
#include "app/tests/ShippedAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using run::RunRiot;

// Runs the game executable on the shipped assets or copies of them and judges the baked navigation
// tiles by its log and screenshot. One test plays the first frame of every map and reads the tile
// report; the other plays the same seeded round with and without the bake and expects equal
// results. Temp deletes whatever an earlier run left at a path and creates nothing, so a file
// found there afterwards comes from the current run.
fs::path Temp(const std::string& name) {
    const fs::path path = fs::path(::testing::TempDir()) / ("riot-navtiles-" + name);
    fs::remove_all(path);
    return path;
}

// Takes the list from the first component of the ResourcesManager object and cuts the first five
// characters, "Maps/", from each entry without checking them.
std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    const auto scene = run::ReadJson(run::ShippedAssets() / "Scenes" / "Game.json");
    for (const auto& object : scene["objects"])
        if (object["name"] == "ResourcesManager")
            for (const auto& entry : object["components"][0]["fields"]["mapList"])
                names.push_back(entry["map"].get<std::string>().substr(std::string("Maps/").size()));
    return names;
}

// Gives the first match, or an empty string when there is none, which callers test for.
std::string Find(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

// A file that can't be opened reads as empty, hence the emptiness check before screenshots are
// compared.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stale bake only costs building time, so nothing else would notice it: every map's first frame
// must find all of its tiles in the shipped file (python3 tools/bake_navigation.py remakes it).
TEST(NavigationTilesRun, EveryMapsFirstFrameFindsAllItsTilesInTheShippedBake) {
    const std::vector<std::string> maps = MapNames();
    // With no maps the loop below would check nothing and still pass.
    ASSERT_FALSE(maps.empty());
    const fs::path assets = run::CopyAssets(run::TestRunName("navtiles"));
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        run::PlayFirst(assets, map);
        const fs::path out = Temp(map + ".navtiles");
        const auto lines = RunRiot(run::TestRunName("navtiles-" + map),
                                   "--headless --frames 1 --data-dir " + Temp("data-" + map).string() +
                                       " --assets " + assets.string() + " --bake-navigation " + out.string());
        const std::string report = Find(lines, "[riot] navigation tiles: ");
        ASSERT_NE(report, "") << "no report of the tiles";
        // The prefix includes the colon and space, so "10 built" does not pass for "0 built".
        EXPECT_EQ(report.rfind("[riot] navigation tiles: 0 built, ", 0), 0u)
            << report << " (the shipped tiles are stale: run python3 tools/bake_navigation.py)";
        // Rules out a map that built nothing because it had no tiles at all.
        EXPECT_EQ(report.find(", 0 baked"), std::string::npos) << report;
    }
}

TEST(NavigationTilesRun, ARoundPlaysAndLooksTheSameWithTheBakeAndWithout) {
    const fs::path without = run::CopyAssets(run::TestRunName("navtiles-without"));
    fs::remove(without / "Navigation" / "Tiles.navtiles");
    struct Run {
        fs::path assets;
        std::vector<std::string> log;
        std::string shot;
    };
    // Seed, frame count and a fresh data folder are alike for both runs, leaving the bake as the
    // difference.
    std::vector<Run> runs = {{run::ShippedAssets(), {}, ""}, {without, {}, ""}};
    for (size_t i = 0; i < runs.size(); ++i) {
        const fs::path shot = Temp("shot-" + std::to_string(i) + ".png");
        auto lines = RunRiot(run::TestRunName("navtiles-round"),
                             "--headless --frames 600 --seed 7 --data-dir " +
                                 Temp("round-data-" + std::to_string(i)).string() + " --assets " +
                                 runs[i].assets.string() + " --screenshot " + shot.string());
        // Lines naming the folders differ by design.
        std::erase_if(lines, [&](const std::string& line) {
            return line.find(runs[i].assets.string()) != std::string::npos ||
                   line.find(shot.string()) != std::string::npos;
        });
        runs[i].log = lines;
        runs[i].shot = ReadBytes(shot);
    }
    // Proves the first round reached its end; the log comparison then extends that to the second.
    ASSERT_NE(Find(runs[0].log, "[riot] ran 600 frames"), "");
    EXPECT_EQ(runs[0].log, runs[1].log);
    ASSERT_FALSE(runs[0].shot.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the PNG bytes.
    EXPECT_TRUE(runs[0].shot == runs[1].shot) << "the screenshots differ";
}

} // namespace
