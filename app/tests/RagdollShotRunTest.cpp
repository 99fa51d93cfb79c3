// The player killed by a hazard on a generated map, through the game executable: a second after
// the death the screenshot shows the ragdoll lying spread out, in view of the camera.

#include "app/tests/CopiedAssets.h"
#include "app/tests/RiotRun.h"
#include "app/tests/ShippedAssets.h"
#include "engine/assets/Texture2D.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped assets whose first map has a hazard of certain death across the track.
fs::path AssetsWithKillStrip(const std::string& name) {
    const fs::path root = run::CopyAssets(name);
    const fs::path map = root / "Maps" / "RiotMap1.prefab.json";
    json doc = json::parse(std::ifstream(map));
    doc["root"]["children"].push_back(
        {{"name", "KillStrip"},
         {"tag", "ObstacleTrueKill"},
         {"transform", {{"position", {0, 1, 14}}}},
         {"components",
          {{{"type", "BoxCollider"}, {"fields", {{"size", {12, 2, 0.5}}, {"isTrigger", true}}}}}}});
    std::ofstream(map) << doc.dump(1);
    return root;
}

std::vector<std::string> RunRiot(const fs::path& assets, const std::string& name, int frames,
                                 const std::string& extra = "") {
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove_all(data);
    return run::RunRiot(name, "--headless --seed 7 --frames " + std::to_string(frames) + " --assets " +
                                  assets.string() + " --data-dir " + data.string() + " " + extra);
}

TEST(RagdollShotRun, ASecondAfterAHazardKillsThePlayerTheRagdollLiesOnTheGround) {
    const fs::path assets = AssetsWithKillStrip("ragdoll-shot");
    int frame = -1;
    for (const std::string& line : RunRiot(assets, "ragdoll-death", 600))
        if (std::sscanf(line.c_str(),
                        "[ObstacleCollision] 'Character' killed by 'KillStrip' at (%*f, %*f, %*f), frame %d",
                        &frame) == 1)
            break;
    ASSERT_GT(frame, 0) << "the autopilot's run ends on the strip";

    const fs::path shot = fs::path(::testing::TempDir()) / "riot-ragdoll-shot.png";
    fs::remove(shot);
    RunRiot(assets, "ragdoll-shot", frame + 60, "--screenshot " + shot.string());
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    auto channel = [](uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
    // The player's colour (0.71, 0, 0), lit: strong red with almost no green or blue (the red
    // buildings carry green and blue). The camera keeps the body in view after the death, so the
    // body is found wherever it lands, and its outline tells lying from standing.
    int count = 0, left = png.width(), right = -1, bottom = png.height(), top = -1;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const uint32_t c = png.GetPixel32(x, y);
            if (channel(c, 24) > 110 && channel(c, 16) < 25 && channel(c, 8) < 25) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
    ASSERT_GT(count, 2000) << "the body is not in view";
    const int width = right - left + 1, height = top - bottom + 1;
    // A standing character is about twice as tall as wide on screen; the ragdoll lies spread out
    // (a limb lying along the run still looks tall from behind, so the bound is loose).
    EXPECT_LT(height, width * 8 / 5) << "the body's outline is " << width << "x" << height;
}

} // namespace
