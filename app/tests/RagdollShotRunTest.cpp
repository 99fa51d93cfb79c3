// The player killed by a hazard on a generated map, through the game executable: a second after
// the death the screenshot shows the ragdoll lying on the ground where the camera follows its hips.

#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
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

fs::path ShippedAssets() {
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return "assets";
}

// A copy of the shipped assets whose first map has a hazard of certain death across the track.
fs::path AssetsWithKillStrip(const std::string& name) {
    const fs::path root = fs::path(::testing::TempDir()) / ("riot-" + name + "-assets");
    fs::remove_all(root);
    fs::copy(ShippedAssets(), root, fs::copy_options::recursive);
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
    const fs::path log = fs::path(::testing::TempDir()) / ("riot-" + name + ".log");
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove(log);
    fs::remove_all(data);
    const std::string command = std::string(RIOT_EXE) + " --headless --seed 7 --frames " +
                                std::to_string(frames) + " --assets " + assets.string() + " --data-dir " +
                                data.string() + " --log-file " + log.string() + " " + extra +
                                " >/dev/null 2>&1";
    std::vector<std::string> lines;
    if (std::system(command.c_str()) == -1)
        return lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where the followed point, raised by `up`, lands on the screen: the camera keeps the map's
// offset (0, 6, -9) from what it follows, pitched 22 degrees; `ground` is an offset on the floor.
engine::Vector3 Projected(float up, engine::Vector3 ground = {}) {
    engine::EngineOptions options;
    engine::Engine engine(options);
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->transform().SetPosition({0, 6, -9});
    go->transform().SetRotation(engine::Quaternion::Euler(22, 0, 0));
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    return camera->WorldToScreenPoint(ground + engine::Vector3{0, up, 0});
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
    std::ifstream in(shot, std::ios::binary);
    ASSERT_TRUE(in) << "no PNG written";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::Texture2D png = engine::Texture2D::FromPng("shot", bytes, shot.string());
    auto channel = [](uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
    // The player's colour (0.71, 0, 0), lit: red well above green and blue, in a 9x9 window.
    auto bodyColourNear = [&](const engine::Vector3& p) {
        int hits = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const uint32_t c = png.GetPixel32(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                if (channel(c, 24) > 110 && channel(c, 16) < 70 && channel(c, 8) < 70)
                    ++hits;
            }
        return hits > 40;
    };
    const engine::Vector3 hips = Projected(0.f);
    EXPECT_TRUE(bodyColourNear(hips)) << "the hips at " << hips.x << "," << hips.y;
    // A limb lies on the floor within a leg's length of the hips.
    int limbs = 0;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 8.f;
        for (float r : {0.45f, 0.7f})
            if (bodyColourNear(Projected(-0.1f, {r * std::cos(a), 0.f, r * std::sin(a)})))
                ++limbs;
    }
    EXPECT_GT(limbs, 0) << "no limb around the hips";
    // Nothing stands: where a standing character's head would be, above the hips, is no body.
    const engine::Vector3 head = Projected(1.35f);
    EXPECT_FALSE(bodyColourNear(head)) << "the standing head's point at " << head.x << "," << head.y;
}

} // namespace
