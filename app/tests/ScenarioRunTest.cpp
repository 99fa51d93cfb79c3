// Whole levels played by the game executable, headless, on the shipped content with a scripted
// round driver added to the "Game" scene (there is no autopilot yet).

#include "app/tests/CopiedAssets.h"
#include "app/tests/RiotRun.h"
#include "app/tests/ShippedAssets.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/UIArrows.h"
#include "sdk/storage/ADataManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using run::ReadJson;
using run::ShippedAssets;

// A copy of the shipped assets whose "Game" scene also holds a ScriptedRounds driver.
fs::path ScriptedAssets(const std::string& name, const std::vector<std::string>& steps, float interval) {
    const fs::path root = run::CopyAssets(name);
    json scene = ReadJson(root / "Scenes" / "Game.json");
    scene["objects"].push_back(
        {{"name", "ScriptedRounds"},
         {"components",
          {{{"type", "ScriptedRounds"}, {"fields", {{"steps", steps}, {"interval", interval}}}}}}});
    std::ofstream(root / "Scenes" / "Game.json") << scene.dump(1);
    return root;
}

std::vector<std::string> RunRiot(const std::string& args) {
    return run::RunRiot(run::TestRunName("scenario"), args);
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

std::string State(const char* from, const char* to, int level) {
    return std::string("[Game] state ") + from + " -> " + to + ", level " + std::to_string(level);
}

// The shipped map list: template name, type and whether it is played as a cop.
struct Level {
    std::string map, type;
    bool cop;
};

std::vector<Level> ShippedLevels() {
    const json scene = ReadJson(ShippedAssets() / "Scenes" / "Game.json");
    std::vector<Level> levels;
    for (const auto& object : scene["objects"])
        for (const auto& c : object.value("components", json::array()))
            if (c["type"] == "ResourcesManager")
                for (const auto& entry : c["fields"]["mapList"]) {
                    const std::string path = entry["map"];
                    const json map = ReadJson(ShippedAssets() / (path + ".prefab.json"));
                    std::string type = "Null";
                    for (const auto& mc : map["root"]["components"])
                        if (mc["type"] == "Map")
                            type = mc["fields"].value("mapType", "Null");
                    levels.push_back({fs::path(path).filename().string(), type, entry.value("isCop", false)});
                }
    return levels;
}

std::string Built(int level, const Level& l) {
    return "[Game] level " + std::to_string(level) + " built from map \"" + l.map + "\" (" + l.type + ", " +
           (l.cop ? "cop" : "rioter") + ")";
}

// Every map of the list is built and won in turn; one loss on the second level keeps it.
TEST(ScenarioRun, PlaysEveryMapToAWinAndALossKeepsTheLevel) {
    const std::vector<Level> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 6u);
    std::vector<std::string> steps = {"Play", "Win", "Home", "Play", "Die", "Wait", "Wait", "Wait", "Home"};
    for (size_t i = 1; i < levels.size(); ++i)
        steps.insert(steps.end(), {"Play", "Win", "Home"});
    const fs::path assets = ScriptedAssets("scenario", steps, 0.5f);
    const fs::path data = fs::path(::testing::TempDir()) / "riot-scenario-data";
    fs::remove_all(data);
    const int frames = static_cast<int>((steps.size() + 2) * 0.5 * 60);
    const auto lines = RunRiot("--headless --frames " + std::to_string(frames) + " --seed 5 --data-dir " +
                               data.string() + " --assets " + assets.string());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[riot] ran"), std::string::npos) << lines.back();
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;

    std::vector<std::string> states = {State("None", "Home", 1)};
    std::vector<std::string> builds = {Built(1, levels[0])};
    auto win = [&](int level) {
        states.insert(states.end(), {State("Home", "Playing", level), State("Playing", "Win", level),
                                     State("Win", "Home", level + 1)});
        builds.push_back(Built(level + 1, levels[static_cast<size_t>(level) % levels.size()]));
    };
    win(1);
    states.insert(states.end(), {State("Home", "Playing", 2), State("Playing", "WillLose", 2),
                                 State("WillLose", "Lose", 2), State("Lose", "Home", 2)});
    builds.push_back(Built(2, levels[1]));
    for (int level = 2; level <= static_cast<int>(levels.size()); ++level)
        win(level);
    EXPECT_EQ(Matching(lines, "[Game] state "), states);
    EXPECT_EQ(Matching(lines, "[Game] level "), builds);

    engine::PreferencesStore store(data);
    EXPECT_EQ(store.GetInt(Karvex::ADataManager::GetKey("LEVEL"), 0), static_cast<int>(levels.size()) + 1);
}

// Where a world point lands on the 1248 x 2688 frame of the scene's camera (rows from the bottom).
struct Projector {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float fov = 60.f;
    static constexpr int kW = 1248, kH = 2688;

    std::array<int, 2> operator()(engine::Vector3 world) const {
        const engine::Vector3 local = engine::Quaternion::Inverse(rotation) * (world - position);
        const float t = std::tan(fov * 0.5f * 3.14159265f / 180.f);
        const float aspect = static_cast<float>(kW) / static_cast<float>(kH);
        const float x = local.x / (local.z * t * aspect), y = local.y / (local.z * t);
        return {static_cast<int>((x + 1.f) * 0.5f * kW), static_cast<int>((y + 1.f) * 0.5f * kH)};
    }
};

engine::Vector3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The colour of the first material on the object at `path` (child names from the root).
std::array<float, 3> MaterialColour(const json& root, const std::vector<std::string>& path) {
    const json* o = &root;
    for (const auto& name : path)
        for (const auto& child : (*o)["children"])
            if (child["name"] == name) {
                o = &child;
                break;
            }
    for (const auto& c : (*o)["components"])
        if (c["type"] == "MeshRenderer") {
            const std::string material = c["fields"]["materials"][0];
            const json m = ReadJson(ShippedAssets() / (material + ".asset.json"));
            const json& rgb = m["colors"]["_BaseColor"];
            return {rgb[0].get<float>(), rgb[1].get<float>(), rgb[2].get<float>()};
        }
    ADD_FAILURE() << "no material at " << path.back();
    return {0, 0, 0};
}

// The hue of a colour as its channels over their sum.
std::array<float, 3> Chroma(float r, float g, float b) {
    const float sum = r + g + b;
    return {r / sum, g / sum, b / sum};
}

// At the start of a run on the first rioter map, the floor, a wall and a building show their own
// materials' colours where they project, not the sky or a blank frame.
TEST(ScenarioRun, TheStartOfARunShowsTheMapsFloorWallsAndBuildings) {
    const fs::path assets = ScriptedAssets("shot", {"Play"}, 0.2f);
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-playing.png";
    fs::remove(shot);
    const fs::path data = fs::path(::testing::TempDir()) / "riot-shot-playing-data";
    fs::remove_all(data);
    // No finger: the player stands on the start, so the camera rests at its offset with the base lens.
    const fs::path input = fs::path(::testing::TempDir()) / "riot-shot-playing-input.json";
    std::ofstream(input) << R"({"events": []})";
    const auto lines =
        RunRiot("--headless --frames 30 --seed 2 --data-dir " + data.string() + " --assets " +
                assets.string() + " --input " + input.string() + " --screenshot " + shot.string());
    ASSERT_EQ(Matching(lines, State("Home", "Playing", 1)).size(), 1u);

    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), Projector::kW);
    ASSERT_EQ(png.height(), Projector::kH);

    // The camera as the rig places it (the map's offset plus the base offset the Cam object's pitch
    // gives, from the player's start, looking 10 degrees above his feet, at the player's base lens of
    // 70 degrees), and the first map as the generator laid it out.
    const json map = ReadJson(ShippedAssets() / "Maps" / "RiotMap1.prefab.json")["root"];
    Projector project;
    project.fov = 70.f;
    const json scene = ReadJson(ShippedAssets() / "Scenes" / "Game.json");
    engine::Vector3 offset = Vec(map["components"][0]["fields"]["centeredCameraOffset"]);
    for (const auto& object : scene["objects"])
        if (object["name"] == "Cam")
            offset = offset + engine::Quaternion::Euler(Vec(object["transform"]["rotation"])) *
                                  engine::Vector3{0, -0.5f, 3};
    engine::Vector3 start = engine::Vector3::Zero();
    for (const auto& child : map["children"])
        if (child["name"] == "playerPos")
            start = Vec(child["transform"]["position"]);
    project.position = start + offset;
    project.rotation =
        engine::Quaternion::Euler(std::atan2(offset.y, -offset.z) * 180.f / 3.14159265f - 10.f, 0.f, 0.f);
    auto find = [&](const std::vector<std::string>& path) {
        const json* o = &map;
        engine::Vector3 at = engine::Vector3::Zero();
        for (const auto& name : path)
            for (const auto& child : (*o)["children"])
                if (child["name"] == name) {
                    o = &child;
                    at = at + Vec(child.value("transform", json::object())
                                      .value("position", json::array({0, 0, 0})));
                    break;
                }
        return std::make_pair(at,
                              o->value("transform", json::object()).value("scale", json::array({1, 1, 1})));
    };
    const auto [wallAt, wallScale] = find({"Walls", "WallRight"});
    const auto [buildingAt, buildingScale] = find({"Buildings", "Building3", "Body"});
    struct Sample {
        const char* what;
        engine::Vector3 point;
        std::vector<std::string> path;
    } samples[] = {
        // In front of the player, who stands on the start.
        {"floor", {0.f, 0.f, 0.f}, {"Floor"}},
        // The inner face of the right wall, half-way up, some way down the track.
        {"wall", {wallAt.x - wallScale[0].get<float>() * 0.5f, 1.f, 25.f}, {"Walls", "WallRight"}},
        // The face of the third building that looks back at the start, near the track.
        {"building",
         {buildingAt.x - std::copysign(buildingScale[0].get<float>() * 0.45f, buildingAt.x),
          buildingAt.y + buildingScale[1].get<float>() * 0.2f,
          buildingAt.z - buildingScale[2].get<float>() * 0.5f},
         {"Buildings", "Building3", "Body"}},
    };
    const uint32_t sky = png.GetPixel32(Projector::kW / 2, Projector::kH - 40);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        const auto [x, y] = project(s.point);
        ASSERT_TRUE(x >= 0 && x < Projector::kW && y >= 0 && y < Projector::kH) << x << ", " << y;
        const uint32_t pixel = png.GetPixel32(x, y);
        EXPECT_NE(pixel >> 8, sky >> 8) << "not the sky";
        const float r = static_cast<float>((pixel >> 24) & 0xFF),
                    g = static_cast<float>((pixel >> 16) & 0xFF), b = static_cast<float>((pixel >> 8) & 0xFF);
        const auto want = MaterialColour(map, s.path);
        const auto seen = Chroma(r, g, b), expected = Chroma(want[0], want[1], want[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 0.08f)
                << "pixel (" << r << ", " << g << ", " << b << ") at " << x << ", " << y;
    }
}

} // namespace

namespace {

// The colour of the PNG pixel at (x, y), rows from the bottom, as 0..1 channels.
std::array<float, 3> Pixel(const engine::Texture2D& png, int x, int y) {
    const uint32_t p = png.GetPixel32(std::clamp(x, 0, png.width() - 1), std::clamp(y, 0, png.height() - 1));
    return {static_cast<float>((p >> 24) & 0xFF) / 255.f, static_cast<float>((p >> 16) & 0xFF) / 255.f,
            static_cast<float>((p >> 8) & 0xFF) / 255.f};
}

bool Near(const std::array<float, 3>& a, const std::array<float, 3>& b, float tolerance = 0.06f) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

std::string Show(const std::array<float, 3>& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

} // namespace

// A cop run with three rioters out of view: each arrow sits at the screen edge toward its rioter in
// the rioter's colour, the coin counter shows its digit, the arc gauge covers its arc and not the
// middle of its chord, and the map's in-scene ad board shows where the camera sees it.
TEST(ScenarioRun, TheCopHudPointsAtRiotersOutOfView) {
    const fs::path assets = ScriptedAssets("hud", {"Play", "Coin", "Keys"}, 0.5f);
    json scene = ReadJson(assets / "Scenes" / "Game.json");
    for (auto& object : scene["objects"])
        if (object["name"] == "ResourcesManager") {
            json& list = object["components"][0]["fields"]["mapList"];
            json cop;
            for (auto it = list.begin(); it != list.end(); ++it)
                if ((*it)["map"] == "Maps/CopMap1") {
                    cop = *it;
                    list.erase(it);
                    break;
                }
            ASSERT_FALSE(cop.is_null());
            list.insert(list.begin(), cop);
        }
    std::ofstream(assets / "Scenes" / "Game.json") << scene.dump(1);

    struct Rioter {
        const char* name;
        engine::Vector3 at;
        const char* material;
    };
    const Rioter rioters[] = {{"RioterRight", {30, 1, 20}, "BuildingRed"},
                              {"RioterLeft", {-30, 1, 12}, "BuildingBlue"},
                              {"RioterHigh", {10, 40, 30}, "FinishLine"}};
    json map = ReadJson(assets / "Maps" / "CopMap1.prefab.json");
    // The camera chases the cop on its leash: start every cop on one spot, so the camera rests on the
    // pose the expected arrow places are measured from.
    for (auto& child : map["root"]["children"])
        if (child["name"] == "copPos")
            for (auto& spot : child["children"])
                spot["transform"]["position"] = {0, 0, 3};
    for (const Rioter& r : rioters)
        map["root"]["children"].push_back(
            {{"name", r.name},
             {"transform", {{"position", {r.at.x, r.at.y, r.at.z}}}},
             {"components", {{{"type", "Bot"}, {"fields", {{"type", "Civilian"}}}}}},
             {"children",
              {{{"name", "Body"},
                {"components",
                 {{{"type", "MeshFilter"}, {"fields", {{"primitive", "Capsule"}}}},
                  {{"type", "MeshRenderer"},
                   {"fields", {{"materials", {std::string("Materials/") + r.material}}}}}}}}}}});
    std::ofstream(assets / "Maps" / "CopMap1.prefab.json") << map.dump(1);

    const fs::path shot = fs::path(::testing::TempDir()) / "riot-hud.png";
    fs::remove(shot);
    const fs::path data = fs::path(::testing::TempDir()) / "riot-hud-data";
    fs::remove_all(data);
    // No finger on the screen: an empty replay stands in for the autopilot, so the cop stays on its
    // spot and the camera on the pose the arrow places are measured from.
    const fs::path input = fs::path(::testing::TempDir()) / "riot-hud-input.json";
    std::ofstream(input) << R"({"events": []})";
    const auto lines =
        RunRiot("--headless --frames 240 --seed 4 --data-dir " + data.string() + " --assets " +
                assets.string() + " --input " + input.string() + " --screenshot " + shot.string());
    ASSERT_EQ(Matching(lines, State("Home", "Playing", 1)).size(), 1u);
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), Projector::kW);

    // The cop camera on its leash at rest: 8 m above and 10 m behind the cop (who faces +z), looking
    // 10 degrees above him, at the player's base lens of 70 degrees.
    Projector project;
    project.position = engine::Vector3{0, 0, 3} + engine::Vector3{0, 8, -10};
    project.rotation =
        engine::Quaternion::Euler(std::atan2(8.f, 10.f) * 180.f / 3.14159265f - 10.f, 0.f, 0.f);
    project.fov = 70.f;
    const float cx = Projector::kW / 2.f, cy = Projector::kH / 2.f;
    for (const Rioter& r : rioters) {
        SCOPED_TRACE(r.name);
        const engine::Vector3 local =
            engine::Quaternion::Inverse(project.rotation) * (r.at - project.position);
        const auto p = project(r.at);
        float dx = static_cast<float>(p[0]) - cx, dy = static_cast<float>(p[1]) - cy;
        if (local.z < 0) {
            dx = -dx;
            dy = -dy;
        }
        const Karvex::UIArrows::Placement place = Karvex::UIArrows::PlaceOnEdge(dx, dy, cx, cy);
        // A little in from the edge, toward the centre: inside the arrow, whose tip is on the edge.
        const float len = std::sqrt(place.point.x * place.point.x + place.point.y * place.point.y);
        const int x = static_cast<int>(cx + place.point.x * (1.f - 24.f / len));
        const int y = static_cast<int>(cy + place.point.y * (1.f - 24.f / len));
        const json m = ReadJson(ShippedAssets() / "Materials" / (std::string(r.material) + ".asset.json"));
        const std::array<float, 3> colour = {m["colors"]["_BaseColor"][0].get<float>(),
                                             m["colors"]["_BaseColor"][1].get<float>(),
                                             m["colors"]["_BaseColor"][2].get<float>()};
        EXPECT_TRUE(Near(Pixel(png, x, y), colour))
            << "at " << x << "," << y << ": " << Show(Pixel(png, x, y)) << " expected " << Show(colour);
    }

    // The coin counter's plate (top right) shows light digits on its dark plate.
    int light = 0, dark = 0;
    for (int y = Projector::kH - 170; y < Projector::kH - 60; y += 2)
        for (int x = 948; x < 1208; x += 2) {
            const auto c = Pixel(png, x, y);
            light += c[0] > 0.85f && c[1] > 0.85f && c[2] > 0.85f ? 1 : 0;
            dark += c[0] < 0.15f && c[1] < 0.15f && c[2] < 0.15f ? 1 : 0;
        }
    EXPECT_GT(light, 40) << "the digit";
    EXPECT_GT(dark, 2000) << "the plate";

    // The arc gauge: a half ring of radius 150 (+/- 30) above its pivot, 260 columns from the right
    // edge and 420 rows above the bottom.
    const std::array<float, 3> magenta = {1.f, 0.2f, 0.8f};
    const int px = Projector::kW - 260, py = 420;
    for (const auto& [ox, oy] :
         {std::pair{0, 150}, std::pair{106, 106}, std::pair{-106, 106}, std::pair{-148, 10}})
        EXPECT_TRUE(Near(Pixel(png, px + ox, py + oy), magenta)) << "arc at " << ox << "," << oy;
    EXPECT_FALSE(Near(Pixel(png, px, py), magenta)) << "the middle of the chord stays uncovered";
    EXPECT_FALSE(Near(Pixel(png, px, py + 60), magenta)) << "inside the ring";

    // The cop map's ad board, drawn by the in-scene ad stand-in where the camera sees it.
    const json cop = ReadJson(ShippedAssets() / "Maps" / "CopMap1.prefab.json")["root"];
    engine::Vector3 boardAt = engine::Vector3::Zero();
    for (const auto& child : cop["children"])
        if (child["name"] == "AdBoard")
            boardAt = Vec(child["transform"]["position"]);
    const auto b = project(boardAt);
    EXPECT_TRUE(Near(Pixel(png, b[0], b[1]), {0.98f, 0.86f, 0.1f})) << Show(Pixel(png, b[0], b[1]));
}

namespace {

// A mid-run shot of the shipped game with video mode's post-processing on, and the camera's death
// look played after two seconds when `wasted`.
engine::Texture2D DeathLookShot(const std::string& name, bool wasted) {
    std::vector<std::string> steps = {"Play", "Wait", "Wait"};
    if (wasted)
        steps.push_back("Wasted");
    const fs::path assets = ScriptedAssets(name, steps, 0.5f);
    json scene = ReadJson(assets / "Scenes" / "Game.json");
    for (auto& object : scene["objects"])
        if (object["name"] == "Game")
            object["components"][0]["fields"]["videoMode"] = true;
    std::ofstream(assets / "Scenes" / "Game.json") << scene.dump(1);
    const fs::path shot = fs::path(::testing::TempDir()) / ("riot-" + name + ".png");
    fs::remove(shot);
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove_all(data);
    // The look is called at 2 s; its grey step lands 1 s of real time later, at the slow motion's half speed.
    const auto lines = RunRiot("--headless --frames 260 --seed 7 --data-dir " + data.string() + " --assets " +
                               assets.string() + " --screenshot " + shot.string());
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    std::ifstream in(shot, std::ios::binary);
    EXPECT_TRUE(in) << "no PNG written";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::Texture2D::FromPng("shot", bytes, shot.string());
}

} // namespace

// The death look on the running game: the coloured buildings and walls read grey (saturation -100)
// and the screen's corners are darker than its centre (the vignette); the same run without it shows
// them in colour.
TEST(ScenarioRun, TheDeathLookTurnsTheSceneGreyWithDarkCorners) {
    const engine::Texture2D normal = DeathLookShot("look-normal", false);
    const engine::Texture2D dead = DeathLookShot("look-wasted", true);
    ASSERT_EQ(dead.width(), Projector::kW);
    ASSERT_EQ(normal.width(), Projector::kW);
    auto spread = [](const std::array<float, 3>& c) {
        return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    };
    int coloured = 0, dark = 0, greyDark = 0;
    std::string firstColoured;
    for (int y = 200; y < Projector::kH - 40; y += 40)
        for (int x = 20; x < Projector::kW; x += 40) {
            coloured += spread(Pixel(normal, x, y)) > 0.15f ? 1 : 0;
            // The interface (gauge, ad boards) stays bright and the scene under the look dark, which
            // must be grey; the wasted text's box (1100 x 260, 300 above the centre) is skipped, and
            // the joystick's translucent base may tint it a little.
            if (std::abs(x - Projector::kW / 2) < 560 && std::abs(y - (Projector::kH / 2 + 300)) < 140)
                continue;
            // The in-game menu's back button (top left, its dark frame) is interface too.
            if (x < 200 && y > Projector::kH - 200)
                continue;
            const auto c = Pixel(dead, x, y);
            if (std::max({c[0], c[1], c[2]}) < 0.45f) {
                ++dark;
                greyDark += spread(c) <= 4.5f / 255.f ? 1 : 0;
                if (spread(c) > 4.5f / 255.f && firstColoured.empty())
                    firstColoured = std::to_string(x) + ", " + std::to_string(y) + ": " +
                                    std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
                                    std::to_string(c[2]);
            }
        }
    EXPECT_GT(coloured, 300) << "the normal look shows the coloured scene";
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(greyDark, dark) << "every scene pixel is grey; not at " << firstColoured;

    auto brightness = [&](int cx, int cy) {
        float sum = 0.f;
        for (int y = cy - 20; y <= cy + 20; y += 4)
            for (int x = cx - 20; x <= cx + 20; x += 4) {
                const auto c = Pixel(dead, x, y);
                sum += c[0] + c[1] + c[2];
            }
        return sum;
    };
    const float centre = brightness(Projector::kW / 2, Projector::kH / 2);
    EXPECT_GT(centre, 0.f);
    for (const auto& [x, y] :
         {std::pair{30, 230}, std::pair{Projector::kW - 30, 230}, std::pair{30, Projector::kH - 30},
          std::pair{Projector::kW - 30, Projector::kH - 30}})
        EXPECT_LT(brightness(x, y), centre * 0.5f) << "corner " << x << "," << y;
}
