// The racers of the first (rioter) map through the game executable, headless, on the shipped
// content: the round the autopilot plays with nineteen racers, and how they look at its start.

#include "app/tests/RiotRun.h"
#include "app/tests/ShippedAssets.h"
#include "app/tests/ShotCamera.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using run::ReadJson;
using run::ShippedAssets;

// Runs the game on the shipped assets with a fresh data folder named after the test.
std::vector<std::string> RunRiot(const std::string& args) {
    const std::string name = run::TestRunName("racers");
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove_all(data);
    return run::RunRiot(name,
                        args + " --data-dir " + data.string() + " --assets " + ShippedAssets().string());
}

engine::Vector3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The racer spawn points of the first map, by name.
std::map<std::string, engine::Vector3> RacerSpots() {
    const json map = ReadJson(ShippedAssets() / "Maps" / "RiotMap1.prefab.json")["root"];
    std::map<std::string, engine::Vector3> spots;
    for (const auto& child : map["children"])
        if (child["name"] == "NewAISpots")
            for (const auto& spot : child["children"])
                spots[spot["name"]] = Vec(spot["transform"]["position"]);
    return spots;
}

// "[AIController] NewAISpots3/Racer(Clone) progress 0.412 at ..." and "... finished, progress 1".
struct RaceLog {
    std::map<std::string, std::vector<float>> progress;
    std::map<std::string, int> finishes;
    std::map<std::string, std::string> deaths;
    std::map<std::string, std::array<float, 3>> colours;
};

RaceLog ReadRace(const std::vector<std::string>& lines) {
    static const std::regex progress(R"(^\[AIController\] (\S+)/Racer\(Clone\) progress ([0-9.]+) at )");
    static const std::regex finished(R"(^\[AIController\] (\S+)/Racer\(Clone\) finished, progress 1$)");
    static const std::regex killed(R"(^\[AIController\] (\S+)/Racer\(Clone\) killed by '(.*)'$)");
    static const std::regex colour(
        R"(^\[AICharacter\] (\S+)/Racer\(Clone\) colour ([0-9.]+) ([0-9.]+) ([0-9.]+)$)");
    RaceLog race;
    std::smatch m;
    for (const auto& line : lines) {
        if (std::regex_search(line, m, progress))
            race.progress[m[1]].push_back(std::stof(m[2]));
        else if (std::regex_match(line, m, finished))
            ++race.finishes[m[1]];
        else if (std::regex_match(line, m, killed))
            race.deaths[m[1]] = m[2];
        else if (std::regex_match(line, m, colour))
            race.colours[m[1]] = {std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
    }
    return race;
}

// The autopilot plays the round; every racer runs its route from its spot towards the finish
// until the police arrest it, or it crosses the finish once, or the round ends (the player
// crossed first; the next level's build removes the racers still running) near its end.
TEST(RacerRun, NineteenRacersRunTheirRoutesToTheFinishWithRisingProgress) {
    const auto lines = RunRiot("--headless --frames 1500 --seed 3");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[riot] ran"), std::string::npos) << lines.back();
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    const auto spots = RacerSpots();
    ASSERT_EQ(spots.size(), 19u);
    const auto roundEnd = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("[Game] state Playing -> ", 0) == 0;
    });
    ASSERT_NE(roundEnd, lines.end()) << "the round never ended";
    EXPECT_NE(roundEnd->find("-> Win"), std::string::npos) << *roundEnd;
    const RaceLog race = ReadRace({lines.begin(), roundEnd});
    size_t finishers = 0;
    EXPECT_EQ(race.colours.size(), 19u) << "every racer was built with its looks";
    for (const auto& [name, spot] : spots) {
        SCOPED_TRACE(name);
        const auto samples = race.progress.find(name);
        ASSERT_NE(samples, race.progress.end()) << "no progress sampled";
        const std::vector<float>& p = samples->second;
        ASSERT_GE(p.size(), 3u);
        EXPECT_LT(p.front(), 0.25f) << "starts near its spot at z " << spot.z;
        if (const auto death = race.deaths.find(name); death != race.deaths.end()) {
            EXPECT_EQ(race.finishes.count(name), 0u) << "finished after its death";
            EXPECT_GT(p.back(), p.front()) << "killed by " << death->second;
            continue;
        }
        // Still running when the round ended: it made its way past the first half of the route.
        EXPECT_GT(p.back(), 0.4f);
        // Racers bunched at a narrow spot are pushed apart by the agents' separation, which can set
        // one back a little; it never loses ground for long.
        float best = 0.f;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_GE(p[i], best - 0.08f) << "sample " << i;
            best = std::max(best, p[i]);
        }
        EXPECT_GT(p.back(), p.front() + 0.25f);
        if (const auto finish = race.finishes.find(name); finish != race.finishes.end()) {
            EXPECT_EQ(finish->second, 1) << "crossed it once";
            ++finishers;
        }
    }
    EXPECT_GT(finishers, 0u) << "no racer reached the finish before the round ended";
}

using shot::Projector;

std::array<float, 3> Chroma(float r, float g, float b) {
    const float sum = r + g + b;
    return {r / sum, g / sum, b / sum};
}

// At the start of the round the racers stand on their spots: where a racer's body and head project,
// with no racer nearer the camera covering them, the body shows its palette colour and the head
// the grey of the other meshes, not the floor or the sky.
TEST(RacerRun, RacersShowTheirBodyColourAndGreyHeadsAtTheStart) {
    const fs::path input = fs::path(::testing::TempDir()) / "riot-racers-noinput.json";
    std::ofstream(input) << R"({"events": []})";
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-racers.png";
    fs::remove(shot);
    const auto lines = RunRiot("--headless --frames 10 --seed 2 --input " + input.string() +
                               " --screenshot " + shot.string());
    const RaceLog race = ReadRace(lines);
    ASSERT_EQ(race.colours.size(), 19u);
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), Projector::kW);
    ASSERT_EQ(png.height(), Projector::kH);

    // The camera the shot was taken from, as the run logged it (the follow rig places it).
    Projector project;
    ASSERT_TRUE(project.Read(lines)) << "no camera pose logged";
    const json map = ReadJson(ShippedAssets() / "Maps" / "RiotMap1.prefab.json")["root"];
    engine::Vector3 start;
    for (const auto& child : map["children"])
        if (child["name"] == "playerPos")
            start = Vec(child["transform"]["position"]);
    // Body and head centres of the racer template (its avatar's layout).
    constexpr float kBody = 0.75f, kHead = 1.45f;
    const auto spots = RacerSpots();
    // Covered: a racer nearer the camera (or the player on the start) projects close by.
    std::vector<engine::Vector3> standing;
    for (const auto& [name, spot] : spots)
        standing.push_back(spot);
    standing.push_back(start);
    auto covered = [&](engine::Vector3 point) {
        const auto at = project(point);
        for (const engine::Vector3& other : standing) {
            if (project.Depth(other) >= project.Depth(point) - 0.5f)
                continue;
            for (float h : {kBody, kHead, 1.8f}) {
                const auto o = project(other + engine::Vector3{0, h, 0});
                if (std::hypot(static_cast<float>(o[0] - at[0]), static_cast<float>(o[1] - at[1])) < 100.f)
                    return true;
            }
        }
        return false;
    };
    const uint32_t sky = png.GetPixel32(Projector::kW / 2, Projector::kH - 40);
    int checked = 0;
    for (const auto& [name, spot] : spots) {
        SCOPED_TRACE(name);
        const auto colour = race.colours.find(name);
        ASSERT_NE(colour, race.colours.end());
        struct Part {
            float height;
            std::array<float, 3> rgb;
        } parts[] = {{kBody, colour->second}, {kHead, {0.6f, 0.6f, 0.6f}}};
        for (const Part& part : parts) {
            const engine::Vector3 point = spot + engine::Vector3{0, part.height, 0};
            const auto [x, y] = project(point);
            if (x < 20 || x >= Projector::kW - 20 || y < 20 || y >= Projector::kH - 20 || covered(point))
                continue;
            ++checked;
            const uint32_t pixel = png.GetPixel32(x, y);
            EXPECT_NE(pixel >> 8, sky >> 8) << "not the sky";
            const float r = static_cast<float>((pixel >> 24) & 0xFF),
                        g = static_cast<float>((pixel >> 16) & 0xFF),
                        b = static_cast<float>((pixel >> 8) & 0xFF);
            const auto seen = Chroma(r, g, b), expected = Chroma(part.rgb[0], part.rgb[1], part.rgb[2]);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(seen[i], expected[i], 0.08f)
                    << "height " << part.height << ": pixel (" << r << ", " << g << ", " << b << ") at " << x
                    << ", " << y;
        }
    }
    EXPECT_GE(checked, 12) << "racers in view";
}

} // namespace
