// Police and crowd bots in whole headless runs of the game executable on the shipped content:
// police bots chase and swing at a standing player; a player running from the start outruns the
// police behind him to the finish; a screenshot shows a police bot and a crowd bot.

#include "ai/BotColorPalette.h"
#include "app/tests/CopiedAssets.h"
#include "app/tests/RiotRun.h"
#include "app/tests/ShippedAssets.h"
#include "app/tests/ShotCamera.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using run::ReadJson;
using run::ShippedAssets;

json* Child(json& parent, const std::string& name) {
    for (auto& c : parent["children"])
        if (c["name"] == name)
            return &c;
    return nullptr;
}

// A copy of the shipped assets whose first map keeps only its police bots (no crowd, no racers), so
// the player is the one runner; `edit` changes the copied map further.
template <class Edit> fs::path PoliceOnlyAssets(const std::string& name, bool scripted, Edit edit) {
    const fs::path root = run::CopyAssets("bots-" + name);
    if (scripted) {
        json scene = ReadJson(root / "Scenes" / "Game.json");
        scene["objects"].push_back(
            {{"name", "ScriptedRounds"},
             {"components",
              {{{"type", "ScriptedRounds"}, {"fields", {{"steps", {"Play"}}, {"interval", 0.2f}}}}}}});
        std::ofstream(root / "Scenes" / "Game.json") << scene.dump(1);
    }
    json map = ReadJson(root / "Maps" / "RiotMap1.prefab.json");
    for (const char* group : {"AISpots", "NewAISpots"})
        (*Child(map["root"], group))["children"] = json::array();
    edit(map["root"]);
    std::ofstream(root / "Maps" / "RiotMap1.prefab.json") << map.dump(1);
    return root;
}

std::vector<std::string> RunRiot(const std::string& args) {
    return run::RunRiot(run::TestRunName("bots"), args);
}

size_t Count(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const auto& line : lines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string Args(const std::string& name, const fs::path& assets, int frames, const std::string& extra) {
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-bots-" + name + "-data");
    fs::remove_all(data);
    return "--headless --frames " + std::to_string(frames) + " --seed 3 --data-dir " + data.string() +
           " --assets " + assets.string() + " " + extra;
}

TEST(BotRun, PoliceBotsChaseAndSwingAtAStandingPlayer) {
    const fs::path assets = PoliceOnlyAssets("stand", true, [](json&) {});
    const fs::path input = fs::path(::testing::TempDir()) / "riot-bots-stand-input.json";
    std::ofstream(input) << R"({"events": []})";
    const auto lines = RunRiot(Args("stand", assets, 900, "--input " + input.string()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Count(lines, "[Game] state Home -> Playing, level 1"), 1u);
    EXPECT_GE(Count(lines, "[IAPlayer] \"PoliceBot1\" chases \"Character\""), 1u);
    EXPECT_GE(Count(lines, "swings at \"Character\""), 1u) << "the police reached the player";
    // A swing that lands arrests him: the baton kills the character and the round is lost.
    EXPECT_EQ(Count(lines, "[ObstacleCollision] 'Character' killed by 'Baton'"), 1u);
    EXPECT_EQ(Count(lines, "[Game] state Playing -> WillLose, level 1"), 1u);
    EXPECT_EQ(Count(lines, "[Character] crossed the winLine"), 0u);
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
}

TEST(BotRun, ARunningPlayerOutrunsThePoliceBehindHimToTheFinish) {
    // The police start 7 m behind the start line: they chase at 1.25 times the player's speed
    // (times the bronze profile's 0.85) and close less than that gap before the finish.
    const fs::path assets = PoliceOnlyAssets("run", false, [](json& root) {
        json& police = (*Child(root, "Police"))["children"];
        for (size_t i = 0; i < police.size(); ++i)
            police[i]["transform"]["position"] = {i == 0 ? -3 : 3, 0, -4};
    });
    const auto lines = RunRiot(Args("run", assets, 1300, ""));
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(Count(lines, "[IAPlayer] \"PoliceBot1\" chases \"Character\""), 1u) << "they chase";
    EXPECT_GE(Count(lines, "[IAPlayer] \"PoliceBot2\" chases \"Character\""), 1u);
    EXPECT_EQ(Count(lines, "[Character] crossed the winLine"), 1u);
}

using shot::Projector;

std::array<float, 3> Chroma(float r, float g, float b) {
    const float sum = r + g + b;
    return {r / sum, g / sum, b / sum};
}

float ChromaDistance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    float d = 0.f;
    for (size_t i = 0; i < 3; ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

// An armed police bot (it stands) and a crowd bot with no spot ahead (it stays) in front of the
// start: their bodies show the police uniform and one of the palette's colours.
TEST(BotRun, AScreenshotShowsThePoliceLookAndTheCrowdBotsPaletteColour) {
    // More than the 10 m apart at which a crowd bot flees from police.
    const engine::Vector3 policeAt{-1.5f, 0.f, 10.f}, crowdAt{1.5f, 0.f, 21.f};
    const fs::path assets = PoliceOnlyAssets("shot", true, [&](json& root) {
        json& police = (*Child(root, "Police"))["children"];
        police.erase(police.begin() + 1, police.end());
        police[0]["transform"]["position"] = {policeAt.x, policeAt.y, policeAt.z};
        for (auto& c : police[0]["components"])
            if (c["type"] == "Bot")
                c["fields"]["hasGun"] = true;
        (*Child(root, "policeSup"))["children"] = json::array();
        (*Child(root, "positions"))["children"] = json::array();
        (*Child(root, "AISpots"))["children"] = {
            {{"name", "AISpots1"}, {"transform", {{"position", {crowdAt.x, crowdAt.y, crowdAt.z}}}}}};
    });
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-bots.png";
    fs::remove(shot);
    const fs::path input = fs::path(::testing::TempDir()) / "riot-bots-shot-input.json";
    std::ofstream(input) << R"({"events": []})";
    const auto lines =
        RunRiot(Args("shot", assets, 60, "--input " + input.string() + " --screenshot " + shot.string()));
    ASSERT_EQ(Count(lines, "[Game] state Home -> Playing, level 1"), 1u);

    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), Projector::kW);

    // The camera the shot was taken from, as the run logged it (the follow rig places it).
    Projector project;
    ASSERT_TRUE(project.Read(lines)) << "no camera pose logged";
    auto seen = [&](engine::Vector3 at) {
        const auto [x, y] = project(at);
        EXPECT_TRUE(x >= 0 && x < Projector::kW && y >= 0 && y < Projector::kH) << x << ", " << y;
        const uint32_t p = png.GetPixel32(x, y);
        return Chroma(static_cast<float>((p >> 24) & 0xFF), static_cast<float>((p >> 16) & 0xFF),
                      static_cast<float>((p >> 8) & 0xFF));
    };
    const json uniform =
        ReadJson(ShippedAssets() / "Materials" / "PoliceUniform.asset.json")["colors"]["_BaseColor"];
    const json floor = ReadJson(ShippedAssets() / "Materials" / "Floor.asset.json")["colors"]["_BaseColor"];
    auto chroma = [](const json& c) {
        return Chroma(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
    };

    const auto police = seen(policeAt + engine::Vector3{0, 0.75f, 0});
    EXPECT_LT(ChromaDistance(police, chroma(uniform)), 0.08f) << "the police uniform";
    EXPECT_GT(ChromaDistance(police, chroma(floor)), 0.08f) << "not the floor";

    const auto crowd = seen(crowdAt + engine::Vector3{0, 0.75f, 0});
    float best = 1.f;
    for (const engine::Color& c : Karvex::BotColorPalette::COLORS())
        best = std::min(best, ChromaDistance(crowd, Chroma(c.r, c.g, c.b)));
    EXPECT_LT(best, 0.08f) << "a palette colour: (" << crowd[0] << ", " << crowd[1] << ", " << crowd[2]
                           << ")";
    EXPECT_GT(ChromaDistance(crowd, chroma(floor)), 0.08f) << "not the floor";
}

} // namespace
