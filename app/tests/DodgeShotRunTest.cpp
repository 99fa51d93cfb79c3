// A perfect dodge seen by the game executable headless. On a copy of the first map, cleared of
// runners, police and pads, a finger held still runs the player straight up the centre line past
// a post set on its corner beside it; a screenshot taken just after the dodge shows the
// "DODGE_PERFECT" floating text standing in the world (its glyphs in its turned box, hidden where
// the post stands in front of it) and the combo meter's count where its text lies.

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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using run::ReadJson;
using run::ShippedAssets;

// The post: a unit-wide box turned 45 degrees, so its nearest point to the centre line is one
// vertical edge, 0.7 m from the runner's feet (a perfect dodge inside the 2.2 m sensor).
const engine::Vector3 kPostCentre{0.7f + 0.7071f, 1.5f, 10.f};
const engine::Vector3 kPostHalf{0.5f, 1.5f, 0.5f};
const engine::Quaternion kPostTurn = engine::Quaternion::Euler(0, 45, 0);
// Frames from the dodge to the shot: the text has popped to its size (0.12 s) and barely faded.
constexpr int kShotDelay = 8;

fs::path PrepareAssets(const std::string& name) {
    const fs::path root = run::CopyAssets(name);
    const fs::path mapFile = root / "Maps" / "RiotMap1.prefab.json";
    json map = ReadJson(mapFile);
    json& children = map["root"]["children"];
    for (auto it = children.begin(); it != children.end();)
        it = (*it)["name"] == "Gantry" ? children.erase(it) : it + 1;
    for (auto& child : children) {
        const std::string n = child["name"];
        if (n == "NewAISpots" || n == "AISpots" || n == "Police" || n == "policeSup")
            child["children"] = json::array();
        if (n == "Obstacles") {
            json& list = child["children"];
            for (auto it = list.begin(); it != list.end();)
                it = (*it)["name"] == "BumpPad1" || (*it)["name"] == "SpeedPad1" ? list.erase(it) : it + 1;
        }
    }
    children.push_back({{"name", "DodgePost"},
                        {"tag", "Obstacle"},
                        {"transform",
                         {{"position", {kPostCentre.x, kPostCentre.y, kPostCentre.z}},
                          {"rotation", {0, 45, 0}},
                          {"scale", {2 * kPostHalf.x, 2 * kPostHalf.y, 2 * kPostHalf.z}}}},
                        {"components",
                         {{{"type", "MeshFilter"}, {"fields", {{"primitive", "Cube"}}}},
                          {{"type", "MeshRenderer"}, {"fields", {{"materials", {"Materials/BuildingBlue"}}}}},
                          {{"type", "BoxCollider"}}}}});
    std::ofstream(mapFile) << map.dump(1);
    // Play tapped, then a finger put down and nudged forward, held to the end: a straight run.
    std::ofstream(root / "dodge-input.json") << R"({"events": [
        {"frame": 40, "type": "touchDown", "finger": 0, "position": [624, 520]},
        {"frame": 41, "type": "touchUp", "finger": 0, "position": [624, 520]},
        {"frame": 50, "type": "touchDown", "finger": 0, "position": [624, 700]},
        {"frame": 52, "type": "touchMove", "finger": 0, "position": [624, 720]}]})";
    return root;
}

// Runs the game on `assets` with the dodge's input and a fresh data folder.
std::vector<std::string> RunRiot(const std::string& name, const fs::path& assets, int frames,
                                 const std::string& extra = "") {
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove_all(data);
    return run::RunRiot(name, "--headless --seed 3 --frames " + std::to_string(frames) + " --data-dir " +
                                  data.string() + " --assets " + assets.string() + " --input " +
                                  (assets / "dodge-input.json").string() + " " + extra);
}

std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos)
            out.push_back(line);
    return out;
}

// Whether the straight line from `eye` to `point` passes through the post first.
bool BehindPost(engine::Vector3 eye, engine::Vector3 point) {
    const engine::Quaternion back = engine::Quaternion::Inverse(kPostTurn);
    const engine::Vector3 o = back * (eye - kPostCentre), d = back * (point - eye);
    float t0 = 0.f, t1 = 1.f;
    const std::array<float, 3> os{o.x, o.y, o.z}, ds{d.x, d.y, d.z},
        hs{kPostHalf.x, kPostHalf.y, kPostHalf.z};
    for (size_t a = 0; a < 3; ++a) {
        if (std::abs(ds[a]) < 1e-6f) {
            if (std::abs(os[a]) > hs[a])
                return false;
            continue;
        }
        const float ta = (-hs[a] - os[a]) / ds[a], tb = (hs[a] - os[a]) / ds[a];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    return t0 < t1 && t0 < 0.999f;
}

struct Rgb {
    int r, g, b;
};

TEST(DodgeShotRun, ThePerfectDodgeTextStandsInTheWorldBehindThePostAndTheMeterShowsItsCount) {
    const fs::path assets = PrepareAssets("dodge-shot");
    const auto first = RunRiot("dodge-find", assets, 320);
    ASSERT_FALSE(first.empty());
    const auto dodges = Containing(first, "[DodgeFeedback] ");
    ASSERT_EQ(dodges.size(), 1u) << "one pass: the post";
    int frame = 0;
    float n = 0;
    ASSERT_EQ(std::sscanf(dodges[0].c_str(),
                          "[DodgeFeedback] perfect dodge at frame %d, normalised distance %f", &frame, &n),
              2)
        << dodges[0];
    EXPECT_NEAR(n, 0.7f / 2.2f, 0.05f);

    // The same run again, stopped just after the dodge, with its screenshot.
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-dodge-shot.png";
    fs::remove(shot);
    const auto lines = RunRiot("dodge-shot", assets, frame + kShotDelay, "--screenshot " + shot.string());
    ASSERT_EQ(Containing(lines, "[DodgeFeedback] "), dodges) << "the same run up to the dodge";
    shot::Projector project;
    ASSERT_TRUE(project.Read(lines)) << "no camera pose logged";
    const std::string perfect = ReadJson(ShippedAssets() / "I18n" / "EN.json")["DODGE_PERFECT"];
    const auto texts = Containing(lines, "[riot] screenshot world text \"" + perfect + "\" corners ");
    ASSERT_EQ(texts.size(), 1u) << "the floating text is up at the shot";
    std::array<engine::Vector3, 4> c{}; // bottom-left, top-left, top-right, bottom-right
    ASSERT_EQ(std::sscanf(texts[0].c_str() + texts[0].find("corners "),
                          "corners (%f, %f, %f) (%f, %f, %f) (%f, %f, %f) (%f, %f, %f)", &c[0].x, &c[0].y,
                          &c[0].z, &c[1].x, &c[1].y, &c[1].z, &c[2].x, &c[2].y, &c[2].z, &c[3].x, &c[3].y,
                          &c[3].z),
              12)
        << texts[0];

    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), shot::Projector::kW);
    auto pixel = [&](int x, int y) {
        const uint32_t v =
            png.GetPixel32(std::clamp(x, 0, png.width() - 1), std::clamp(y, 0, png.height() - 1));
        return Rgb{static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                   static_cast<int>((v >> 8) & 0xFF)};
    };
    auto at = [&](engine::Vector3 world) {
        const auto p = project(world);
        return pixel(p[0], p[1]);
    };
    // The perfect dodge's colour (0.35, 1, 0.9), a little faded; the post is lit blue.
    auto isText = [](Rgb p) { return p.g > 170 && p.b > 140 && p.g > p.r + 60; };
    auto isPost = [](Rgb p) { return p.b > p.r + 60 && p.b > p.g + 30; };
    // A point of the text's plane from its box's corners: u along the line, v up it (0..1 inside).
    auto plane = [&](float u, float v) { return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v; };

    int seen = 0, inked = 0, covered = 0, coveredPost = 0, coveredInked = 0, beside = 0, besideInked = 0;
    constexpr int kCols = 60, kRows = 16;
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j < kRows; ++j) {
            const float u = (static_cast<float>(i) + 0.5f) / kCols,
                        v = (static_cast<float>(j) + 0.5f) / kRows;
            const engine::Vector3 p = plane(u, v);
            const Rgb px = at(p);
            if (BehindPost(project.position, p)) {
                ++covered;
                coveredPost += isPost(px) ? 1 : 0;
                coveredInked += isText(px) ? 1 : 0;
            } else {
                ++seen;
                inked += isText(px) ? 1 : 0;
            }
            // Bands above and below the box, from a half to one and a half of its height away.
            for (float w : {1.5f + v, -0.5f - v}) {
                const engine::Vector3 q = plane(u, w);
                if (BehindPost(project.position, q))
                    continue;
                ++beside;
                besideInked += isText(at(q)) ? 1 : 0;
            }
        }
    ASSERT_GT(seen, 100) << "the text is in view";
    ASSERT_GT(covered, 60) << "the post stands in front of part of the text";
    EXPECT_GT(inked, seen / 12) << inked << " of " << seen << " samples show the glyphs in the text's box";
    EXPECT_EQ(coveredInked, 0) << "of " << covered << " samples behind the post";
    EXPECT_GT(coveredPost, covered * 9 / 10) << coveredPost << " of " << covered << " show the post";
    EXPECT_EQ(besideInked, 0) << "of " << beside << " samples beside the box";

    // The combo meter counts the pass: its "x1", in white with a dark outline, where its text lies.
    const auto meters = Containing(lines, "[riot] screenshot screen text \"x1\" box ");
    ASSERT_EQ(meters.size(), 1u);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(
        std::sscanf(meters[0].c_str() + meters[0].find("box "), "box (%f, %f) (%f, %f)", &x0, &y0, &x1, &y1),
        4);
    ASSERT_GT(x1 - x0, 8.f) << "the count has popped up";
    int total = 0, white = 0, dark = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x, ++total) {
            const Rgb p = pixel(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            dark += p.r < 50 && p.g < 50 && p.b < 50 ? 1 : 0;
        }
    EXPECT_GT(white, total / 25) << white << " of " << total << " white pixels in the count's box";
    EXPECT_GT(dark, total / 25) << dark << " of " << total << " outline pixels in the count's box";
}

} // namespace
