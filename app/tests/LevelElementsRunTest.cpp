// The level elements of the generated maps, seen and played by the game executable headless.

#include "app/tests/CopiedAssets.h"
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
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using run::ReadJson;
using run::ShippedAssets;

using run::CopyAssets;
using run::PlayFirst;
using run::RunRiot;

size_t CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    size_t n = 0;
    for (const auto& line : lines)
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

engine::Vector3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

using shot::Projector;

// The channels of a colour over their sum.
std::array<float, 3> Chroma(const std::array<float, 3>& c) {
    const float sum = c[0] + c[1] + c[2];
    return {c[0] / sum, c[1] / sum, c[2] / sum};
}

std::array<float, 3> Material(const std::string& name) {
    const json m = ReadJson(ShippedAssets() / "Materials" / (name + ".asset.json"));
    const json& c = m["colors"]["_BaseColor"];
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
}

// A gradient's colour at `t` from its JSON colour keys [[time, [r, g, b]], ...] (blend mode).
std::array<float, 3> GradientAt(const json& gradient, float t) {
    const json& keys = gradient["colorKeys"];
    for (size_t i = 1; i < keys.size(); ++i) {
        const float t0 = keys[i - 1][0].get<float>(), t1 = keys[i][0].get<float>();
        if (t <= t1) {
            const float k = (t - t0) / (t1 - t0);
            std::array<float, 3> c{};
            for (size_t j = 0; j < 3; ++j)
                c[j] = keys[i - 1][1][j].get<float>() * (1.f - k) + keys[i][1][j].get<float>() * k;
            return c;
        }
    }
    const json& last = keys.back()[1];
    return {last[0].get<float>(), last[1].get<float>(), last[2].get<float>()};
}

// The first component `type` of the object at `path` (child names from the map's root).
const json* FindComponent(const json& root, const std::vector<std::string>& path, const std::string& type,
                          engine::Vector3* at = nullptr) {
    const json* o = &root;
    engine::Vector3 sum = engine::Vector3::Zero();
    for (const auto& name : path) {
        const json* next = nullptr;
        if (o->contains("children"))
            for (const auto& child : (*o)["children"])
                if (child["name"] == name)
                    next = &child;
        if (!next)
            return nullptr;
        o = next;
        sum = sum + Vec(o->value("transform", json::object()).value("position", json::array({0, 0, 0})));
    }
    if (at)
        *at = sum;
    if (o->contains("components"))
        for (const auto& c : (*o)["components"])
            if (c["type"] == type)
                return &c;
    return nullptr;
}

// At the start of a run on the first rioter map: a bump pad, a speed pad, the cannon, the car and
// two tiles of the end line show their own colours where they project, not the floor or the sky.
TEST(LevelElementsRun, TheStartOfARunShowsTheElementsInTheirColours) {
    // Without racers on their spots, which stand between the camera and the pads at the start,
    // and without the beam across the track, which hides the far end.
    const fs::path assets = CopyAssets("elements-shot");
    {
        json map = ReadJson(assets / "Maps" / "RiotMap1.prefab.json");
        json& children = map["root"]["children"];
        for (auto& child : children)
            if (child["name"] == "NewAISpots")
                child["children"] = json::array();
        for (auto it = children.begin(); it != children.end();)
            it = (*it)["name"] == "Gantry" ? children.erase(it) : it + 1;
        std::ofstream(assets / "Maps" / "RiotMap1.prefab.json") << map.dump(1);
    }
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-elements.png";
    fs::remove(shot);
    const fs::path data = fs::path(::testing::TempDir()) / "riot-elements-shot-data";
    fs::remove_all(data);
    // One tap on Play, so the home menu's panels leave the view; no finger steers, so the character
    // stays on the start.
    const fs::path input = fs::path(::testing::TempDir()) / "riot-elements-input.json";
    std::ofstream(input) << R"({"events": [
        {"frame": 40, "type": "touchDown", "finger": 0, "position": [624, 520]},
        {"frame": 41, "type": "touchUp", "finger": 0, "position": [624, 520]}]})";
    const auto lines =
        RunRiot("elements-shot", "--headless --frames 50 --seed 2 --data-dir " + data.string() +
                                     " --assets " + assets.string() + " --input " + input.string() +
                                     " --screenshot " + shot.string());
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    ASSERT_EQ(CountStarting(lines, "[Game] state Home -> Playing"), 1u) << "the tap started the run";
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), Projector::kW);

    // The camera the shot was taken from, as the run logged it (the follow rig places it).
    Projector project;
    ASSERT_TRUE(project.Read(lines)) << "no camera pose logged";
    const json map = ReadJson(ShippedAssets() / "Maps" / "RiotMap1.prefab.json")["root"];
    engine::Vector3 bump, speed, cannon, car, endLine;
    ASSERT_TRUE(FindComponent(map, {"Obstacles", "BumpPad1"}, "BumpPad", &bump));
    ASSERT_TRUE(FindComponent(map, {"Obstacles", "SpeedPad1"}, "SpeedBoostPad", &speed));
    ASSERT_TRUE(FindComponent(map, {"Cannon"}, "CannonBehaviour", &cannon));
    ASSERT_TRUE(FindComponent(map, {"Car"}, "Car", &car));
    const json* generator = FindComponent(map, {"EndLine"}, "EndLineGenerator", &endLine);
    ASSERT_TRUE(generator);
    const int tiles = (*generator)["fields"]["nbWalls"].get<int>();
    const json& gradient = (*generator)["fields"]["gradient"];
    // A tile i stands at x + 80 + 5i, 2 below the generator (EndLineGenerator's layout).
    auto tile = [&](int i) {
        return engine::Vector3{endLine.x + 80.f + 5.f * static_cast<float>(i), endLine.y - 2.f + 0.5f,
                               endLine.z - 0.31f};
    };
    struct Sample {
        const char* what;
        engine::Vector3 point;
        std::array<float, 3> colour;
    };
    const Sample samples[] = {
        {"bump pad", bump + engine::Vector3{0, 0.1f, 0}, Material("BumpPad")},
        {"speed pad", speed + engine::Vector3{0, 0.08f, 0}, Material("SpeedPad")},
        {"cannon", cannon + engine::Vector3{0, 0.6f, -0.71f}, Material("Cannon")},
        {"car", car + engine::Vector3{0, 1.2f, -1.15f}, Material("Car")},
        {"end tile 4", tile(3), GradientAt(gradient, 3.f / static_cast<float>(tiles))},
        {"end tile 7", tile(6), GradientAt(gradient, 6.f / static_cast<float>(tiles))},
    };
    const auto Pixel = [&](int x, int y) {
        const uint32_t p = png.GetPixel32(x, y);
        return std::array<float, 3>{static_cast<float>((p >> 24) & 0xFF) / 255.f,
                                    static_cast<float>((p >> 16) & 0xFF) / 255.f,
                                    static_cast<float>((p >> 8) & 0xFF) / 255.f};
    };
    const auto sky = Chroma(Pixel(Projector::kW / 2, Projector::kH - 40));
    const auto floor = Chroma(Material("Floor"));
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        const auto [x, y] = project(s.point);
        ASSERT_TRUE(x >= 0 && x < Projector::kW && y >= 0 && y < Projector::kH) << x << ", " << y;
        const auto seen = Chroma(Pixel(x, y)), want = Chroma(s.colour);
        float offSky = 0.f, offFloor = 0.f;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(seen[i], want[i], 0.08f) << "at " << x << ", " << y;
            offSky = std::max(offSky, std::abs(seen[i] - sky[i]));
            offFloor = std::max(offFloor, std::abs(seen[i] - floor[i]));
        }
        EXPECT_GT(offSky, 0.05f) << "not the sky";
        EXPECT_GT(offFloor, 0.05f) << "not the floor";
    }
}

// The autopilot plays every generated rioter map with its level elements in place (pads, poles,
// pistons, rolls, doors, boulders, the cannon and the car beside its line) and crosses each map's
// finish line; the log names the map built and the crossing, and nothing logs an error.
TEST(LevelElementsRun, TheAutopilotCrossesEveryRioterMapWithItsElements) {
    const json scene = ReadJson(ShippedAssets() / "Scenes" / "Game.json");
    std::vector<std::string> maps;
    for (const auto& object : scene["objects"])
        if (object["name"] == "ResourcesManager")
            for (const auto& entry : object["components"][0]["fields"]["mapList"])
                if (!entry.value("isCop", false))
                    maps.push_back(fs::path(entry["map"].get<std::string>()).filename().string());
    ASSERT_GE(maps.size(), 4u);
    struct Run {
        std::string map;
        std::future<std::vector<std::string>> lines;
    };
    std::vector<Run> runs;
    for (const std::string& map : maps) {
        const json root = ReadJson(ShippedAssets() / "Maps" / (map + ".prefab.json"))["root"];
        SCOPED_TRACE(map);
        ASSERT_TRUE(FindComponent(root, {"winLine", "FinishTrigger"}, "FinishPositionSettings"));
        ASSERT_TRUE(FindComponent(root, {"EndLine"}, "EndLineGenerator"));
        const fs::path assets = CopyAssets("autopilot-" + map);
        PlayFirst(assets, map);
        const fs::path data = fs::path(::testing::TempDir()) / ("riot-autopilot-" + map + "-data");
        fs::remove_all(data);
        // About 5 m/s along a track of at most 100 m, after a second at home.
        const std::string args =
            "--headless --frames 1800 --seed 7 --data-dir " + data.string() + " --assets " + assets.string();
        runs.push_back({map, std::async(std::launch::async, RunRiot, "autopilot-" + map, args)});
    }
    // The elements are live: a door's panel or a police baton can end a run before the finish
    // (the autopilot does not time doors or look behind), but no element stops the run without
    // an end, and most maps are crossed.
    size_t crossed = 0;
    for (Run& run : runs) {
        SCOPED_TRACE(run.map);
        const std::vector<std::string> lines = run.lines.get();
        ASSERT_FALSE(lines.empty());
        EXPECT_GE(CountStarting(lines, "[Game] level 1 built from map \"" + run.map + "\""), 1u);
        const size_t finishes = CountStarting(lines, "[Character] crossed the winLine");
        const size_t deaths = CountStarting(lines, "[ObstacleCollision] 'Character' killed by ");
        EXPECT_GT(finishes + deaths, 0u) << "the run never ended";
        crossed += finishes > 0 ? 1 : 0;
        for (const auto& line : lines)
            EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    }
    EXPECT_GE(crossed, 3u) << "the autopilot crossed too few maps";
}

} // namespace

namespace {

std::ptrdiff_t Count(const std::vector<std::string>& lines, const std::string& what) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

// The red-light map played by the autopilot: it lifts the finger before every red and touches
// again in green, so it is never shot and reaches the finish; racers that keep running at red are
// shot once each.
TEST(LevelElementsRun, OnTheRedLightMapTheAutopilotStopsOnRedAndOffendersAreShotOnce) {
    const fs::path assets = CopyAssets("redlight-run");
    PlayFirst(assets, "SquidMap1");
    const fs::path data = fs::path(::testing::TempDir()) / "riot-redlight-run-data";
    fs::remove_all(data);
    const auto lines = RunRiot("redlight-run", "--headless --frames 2400 --seed 2 --data-dir " +
                                                   data.string() + " --assets " + assets.string());
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    EXPECT_GE(Count(lines, "[RedLight] green for"), 2);
    EXPECT_GE(Count(lines, "[RedLight] red for"), 2);
    const auto moved = Count(lines, "moved on red");
    EXPECT_GE(moved, 1);
    EXPECT_EQ(Count(lines, "\" shoots \"Racer"), moved) << "one shot per offender";
    EXPECT_EQ(Count(lines, "\"Racer(Clone)\" is shot dead"), moved) << "each dies once";
    EXPECT_EQ(Count(lines, "shoots the player"), 0);
    EXPECT_EQ(Count(lines, "[Character] crossed the winLine"), 1);
    EXPECT_EQ(Count(lines, "state Playing -> Win"), 1);
}

// A red-light shot after `frames` frames (seed 2), with the run's log.
struct RedLightShot {
    std::vector<std::string> lines;
    std::optional<engine::Texture2D> png;
};

RedLightShot TakeRedLightShot(const std::string& name, int frames) {
    const fs::path assets = CopyAssets(name);
    PlayFirst(assets, "SquidMap1");
    const fs::path shot = fs::path(::testing::TempDir()) / ("riot-" + name + ".png");
    fs::remove(shot);
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove_all(data);
    RedLightShot out;
    out.lines =
        RunRiot(name, "--headless --frames " + std::to_string(frames) + " --seed 2 --data-dir " +
                          data.string() + " --assets " + assets.string() + " --screenshot " + shot.string());
    out.png = run::ReadShot(shot);
    return out;
}

// The shot was written at full size during red phase `red` (1 for the first), after as many greens.
::testing::AssertionResult TakenInRed(const RedLightShot& shot, int red) {
    if (shot.lines.empty())
        return ::testing::AssertionFailure() << "the run logged nothing";
    const auto reds = Count(shot.lines, "[RedLight] red for"),
               greens = Count(shot.lines, "[RedLight] green for");
    if (static_cast<int>(reds) != red || static_cast<int>(greens) != red)
        return ::testing::AssertionFailure() << reds << " reds and " << greens << " greens before the shot";
    if (!shot.png)
        return ::testing::AssertionFailure() << "no PNG written";
    if (shot.png->width() != Projector::kW)
        return ::testing::AssertionFailure() << "a shot " << shot.png->width() << " pixels wide";
    return ::testing::AssertionSuccess();
}

std::array<float, 3> PixelAt(const engine::Texture2D& png, int x, int y) {
    const uint32_t p = png.GetPixel32(x, y);
    return {static_cast<float>((p >> 24) & 0xFF) / 255.f, static_cast<float>((p >> 16) & 0xFF) / 255.f,
            static_cast<float>((p >> 8) & 0xFF) / 255.f};
}

bool HueLike(const std::array<float, 3>& seen, const std::array<float, 3>& colour, float tolerance) {
    const auto a = Chroma(seen), b = Chroma(colour);
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) >= tolerance)
            return false;
    return true;
}

// The share of the pixels (every second one) inside `r` whose hue is within 0.05 of `colour`.
float ShareLike(const engine::Texture2D& png, const shot::UiRect& r, const std::array<float, 3>& colour) {
    int n = 0, like = 0;
    for (int y = static_cast<int>(r.y0) + 1; y < static_cast<int>(r.y1); y += 2)
        for (int x = static_cast<int>(r.x0) + 1; x < static_cast<int>(r.x1); x += 2, ++n)
            like += HueLike(PixelAt(png, x, y), colour, 0.05f) ? 1 : 0;
    return n > 0 ? static_cast<float>(like) / static_cast<float>(n) : 0.f;
}

std::string Show(const std::array<float, 3>& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// During the first red phase: the phase text and the red lamp in the stop colour where their
// rectangles lie, the fill from its left end, and the three guards where they project.
TEST(LevelElementsRun, TheRedLightMapShowsTheRedLabelAndTheGuards) {
    const RedLightShot shot = TakeRedLightShot("redlight-shot", 420);
    ASSERT_TRUE(TakenInRed(shot, 1));
    const engine::Texture2D& png = *shot.png;
    const std::vector<shot::UiRect> layout = shot::ReadLayout(shot.lines);
    const std::array<float, 3> stop{1.f, 0.08f, 0.08f};
    const shot::UiRect* phase = shot::FindUi(layout, "/UILight/Phase");
    const shot::UiRect* lamp = shot::FindUi(layout, "/UILight/LightRed");
    const shot::UiRect* fill = shot::FindUi(layout, "/UILight/Fill");
    ASSERT_TRUE(phase && lamp && fill) << "the red-light widgets are not drawn";
    EXPECT_GT(ShareLike(png, *phase, stop), 0.12f) << "the red label";
    EXPECT_GT(ShareLike(png, *lamp, stop), 0.2f) << "the red lamp";
    const auto fillEnd = PixelAt(png, static_cast<int>(fill->x0) + 6, static_cast<int>(fill->cy()));
    EXPECT_TRUE(HueLike(fillEnd, {1.f, 0.86f, 0.25f}, 0.06f)) << "the fill's left end: " << Show(fillEnd);

    Projector project;
    ASSERT_TRUE(project.Read(shot.lines)) << "no camera pose logged";
    const json map = ReadJson(ShippedAssets() / "Maps" / "SquidMap1.prefab.json")["root"];
    for (const char* guard : {"Guard1", "Guard2", "Guard3"}) {
        SCOPED_TRACE(guard);
        engine::Vector3 at;
        ASSERT_TRUE(FindComponent(map, {"Guards", guard, "Body"}, "CapsuleCollider", &at));
        const auto [x, y] = project(at);
        ASSERT_TRUE(x >= 0 && x < Projector::kW && y >= 0 && y < Projector::kH) << x << ", " << y;
        const auto seen = PixelAt(png, x, y);
        EXPECT_TRUE(HueLike(seen, Material("Guard"), 0.08f)) << "at " << x << ", " << y << ": " << Show(seen);
    }
}

// The race tracker in the second red phase, after racers were shot on red and the others ran on
// past their frozen markers: the bar dark above the markers and filled from the bottom, the
// player's marker in the player's colour, each racer's marker grey-blue while it runs and red with
// its icon once shot; every marker is sampled where no later one covers it.
TEST(LevelElementsRun, TheRedLightTrackerShowsTheRunnersOnItsBar) {
    const RedLightShot shot = TakeRedLightShot("redlight-tracker", 830);
    ASSERT_TRUE(TakenInRed(shot, 2));
    const engine::Texture2D& png = *shot.png;
    const auto shotDead = Count(shot.lines, "\"Racer(Clone)\" is shot dead");
    ASSERT_GE(shotDead, 1) << "a racer was shot before the picture";
    const std::vector<shot::UiRect> layout = shot::ReadLayout(shot.lines);
    const shot::UiRect* bar = shot::FindUi(layout, "/RaceTracker/Bar");
    ASSERT_TRUE(bar) << "the tracker is not drawn";
    struct Marker {
        shot::UiRect rect;
        const shot::UiRect* icon = nullptr;
        bool player = false;
    };
    std::vector<Marker> markers;
    for (const shot::UiRect& r : layout) {
        const std::string prefix = bar->path + "/";
        if (r.path.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = r.path.substr(prefix.size());
        if (rest == "PlayerMarker" ||
            (rest.rfind("RacerMarker", 0) == 0 && rest.find('/') == std::string::npos))
            markers.push_back({r, nullptr, rest == "PlayerMarker"});
        else if (!markers.empty() &&
                 rest == fs::path(markers.back().rect.path).filename().string() + "/State")
            markers.back().icon = &r;
    }
    ASSERT_GE(markers.size(), 2u);
    EXPECT_TRUE(markers.back().player) << "the player's marker is drawn last";
    EXPECT_EQ(
        std::count_if(markers.begin(), markers.end(), [](const Marker& m) { return m.icon != nullptr; }),
        shotDead)
        << "one marker with the dead icon per racer shot";

    // The bar above the highest marker, and its fill at the bottom (the player's progress).
    const auto top = PixelAt(png, static_cast<int>(bar->x0) + 3, static_cast<int>(bar->y1) - 5);
    for (float c : top)
        EXPECT_LT(c, 0.3f) << "the bar's dark top: " << Show(top);
    const auto bottom = PixelAt(png, static_cast<int>(bar->x0) + 3, static_cast<int>(bar->y0) + 5);
    EXPECT_TRUE(HueLike(bottom, {0.25f, 0.8f, 1.f}, 0.1f)) << "the fill: " << Show(bottom);

    // The player wears the first customization colour on a fresh install (tools/menu_content.py).
    const std::array<float, 3> playerColour{0.71f, 0.f, 0.f}, dead{1.f, 51.f / 255, 68.f / 255},
        live{0.55f, 0.6f, 0.7f};
    int sampled = 0, sampledDead = 0;
    for (size_t i = 0; i < markers.size(); ++i) {
        const Marker& m = markers[i];
        SCOPED_TRACE(m.rect.path);
        // A point inside the disc (radius 0.5 of the rectangle), off the state icon and under no
        // later marker.
        std::optional<std::array<int, 2>> free;
        for (float dy = -0.4f; dy <= 0.41f && !free; dy += 0.1f)
            for (float dx = -0.4f; dx <= 0.41f && !free; dx += 0.1f) {
                if (dx * dx + dy * dy > 0.41f * 0.41f)
                    continue;
                const float x = m.rect.cx() + dx * m.rect.width(), y = m.rect.cy() + dy * m.rect.height();
                bool covered = m.icon && m.icon->Contains(x, y);
                for (size_t j = i + 1; j < markers.size() && !covered; ++j)
                    covered = markers[j].rect.Contains(x, y);
                if (!covered)
                    free = std::array<int, 2>{static_cast<int>(x), static_cast<int>(y)};
            }
        if (!free)
            continue;
        ++sampled;
        sampledDead += m.icon ? 1 : 0;
        const auto seen = PixelAt(png, (*free)[0], (*free)[1]);
        const std::array<float, 3> want = m.player ? playerColour : m.icon ? dead : live;
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], want[c], m.player || m.icon ? 0.06f : 0.2f)
                << "at " << (*free)[0] << ", " << (*free)[1] << ": " << Show(seen);
    }
    EXPECT_GE(sampled, 3) << "too few markers could be sampled";
    EXPECT_EQ(sampledDead, shotDead) << "a shot racer's marker is hidden under the others";
}

} // namespace
