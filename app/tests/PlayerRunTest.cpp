// The player run by the headless autopilot, through the game executable on the shipped content:
// its finger reaches the floating joystick, the character runs past the winLine of the first
// (rioter) map, and a screenshot taken mid-run shows the character and the held joystick.

#include "app/tests/RiotRun.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Assets() {
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return "assets";
}

std::vector<std::string> RunRiot(const std::string& args) {
    const std::string command = std::string(RIOT_EXE) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    if (!pipe)
        return lines;
    std::array<char, 4096> buffer{};
    std::string pending;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
        pending += buffer.data();
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            lines.push_back(pending);
            pending.clear();
        }
    }
    return lines;
}

// The autopilot's and the character's lines of a headless run.
std::vector<std::string> PlayerLines(const std::string& name, int frames, unsigned seed,
                                     const std::string& extra = "") {
    const std::string data = ::testing::TempDir() + "riot-" + name + "-data";
    fs::remove_all(data);
    const auto lines =
        RunRiot("--headless --frames " + std::to_string(frames) + " --seed " + std::to_string(seed) +
                " --data-dir " + data + " --assets " + Assets() + " " + extra);
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.rfind("[Autopilot]", 0) == 0 || line.rfind("[Character]", 0) == 0)
            out.push_back(line);
    return out;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

float WinLineDistance(const std::string& line) {
    const auto at = line.rfind("winLine in ");
    return at == std::string::npos ? 1e9f : std::stof(line.substr(at + 11));
}

TEST(PlayerRun, TheAutopilotsFingerRunsThePlayerPastTheWinLine) {
    const auto first = PlayerLines("autopilot-a", 1300, 7);
    ASSERT_FALSE(Starting(first, "[Autopilot] down (").empty()) << "the finger went down";
    EXPECT_GE(Starting(first, "[Autopilot] move (").size(), 3u) << "the finger moved as the course turned";
    const auto progress = Starting(first, "[Character] at (");
    ASSERT_GE(progress.size(), 10u) << "one position line a second";
    EXPECT_NEAR(WinLineDistance(progress.front()), 67.f, 6.f) << progress.front();
    for (size_t i = 1; i < progress.size() && WinLineDistance(progress[i]) > 0.f; ++i)
        EXPECT_LT(WinLineDistance(progress[i]), WinLineDistance(progress[i - 1]) - 2.f) << progress[i];
    const auto crossed = Starting(first, "[Character] crossed the winLine at (");
    ASSERT_EQ(crossed.size(), 1u);
    // The line's depth from the first position line; the crossing is logged at the character's feet.
    float x0 = 0, y0 = 0, z0 = 0, cx = 0, cy = 0, cz = 0;
    ASSERT_EQ(std::sscanf(progress.front().c_str(), "[Character] at (%f, %f, %f)", &x0, &y0, &z0), 3);
    ASSERT_EQ(
        std::sscanf(crossed[0].c_str(), "[Character] crossed the winLine at (%f, %f, %f)", &cx, &cy, &cz), 3);
    EXPECT_GE(cz, z0 + WinLineDistance(progress.front()) - 0.5f) << crossed[0];
    EXPECT_GT(cz, z0 + 55.f) << "the crossing is at the far end of the run";
    EXPECT_FALSE(Starting(first, "[Autopilot] up (").empty()) << "the finger lifts past the line";

    EXPECT_EQ(PlayerLines("autopilot-b", 1300, 7), first) << "the same seed gives the same run";
}

// Where the camera shows a point `up` metres above the character's feet at a lens of `fov`: the rig
// keeps the map's offset (0, 6, -9) plus its base offset (the scene's 22-degree pitch applied to
// (0, -0.5, 3)) from the feet, in world axes, and looks 10 degrees above them.
engine::Vector3 Projected(float up, float fov) {
    engine::EngineOptions options;
    engine::Engine engine(options);
    const engine::Vector3 offset =
        engine::Vector3{0, 6, -9} + engine::Quaternion::Euler(22, 0, 0) * engine::Vector3{0, -0.5f, 3};
    const float down = std::atan2(offset.y, -offset.z) * 180.f / 3.14159265f;
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->transform().SetPosition(offset);
    go->transform().SetRotation(engine::Quaternion::Euler(down - 10.f, 0, 0));
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = fov;
    return camera->WorldToScreenPoint({0, up, 0});
}

TEST(PlayerRun, AMidRunScreenshotShowsTheCharacterAndTheHeldJoystick) {
    const std::string shot = ::testing::TempDir() + "riot-player-run.png";
    fs::remove(shot);
    const auto lines = PlayerLines("player-shot", 420, 7, "--screenshot " + shot);
    const auto moves = Starting(lines, "[Autopilot] move (");
    ASSERT_FALSE(moves.empty());
    ASSERT_TRUE(Starting(lines, "[Autopilot] up (").empty()) << "the finger is still down at the shot";
    float hx = 0, hy = 0;
    ASSERT_EQ(std::sscanf(moves.back().c_str(), "[Autopilot] move (%f, %f)", &hx, &hy), 2);

    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), 1248);
    ASSERT_EQ(png.height(), 2688);
    auto channel = [](uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
    auto at = [&](float x, float y) { return png.GetPixel32(static_cast<int>(x), static_cast<int>(y)); };

    // The feet sit below the centre, 10 degrees off the view's axis, at the lens the run opened to
    // (the normal-speed lens, 90 degrees); the player's colour (0.71, 0, 0), lit, shows on the body
    // (from 0.25 m up) and at the head: red well above green and blue.
    const float fov = 90.f;
    for (const auto& [name, up] : {std::pair{"body", 0.5f}, std::pair{"head", 1.5f}}) {
        const engine::Vector3 p = Projected(up, fov);
        const uint32_t c = at(p.x, p.y);
        EXPECT_GT(channel(c, 24), 110) << name << " at " << p.x << "," << p.y;
        EXPECT_LT(channel(c, 16), 60) << name;
        EXPECT_LT(channel(c, 8), 60) << name;
    }
    // Nothing of him below the feet or above the head: he stands where the 10-degree pitch puts him.
    for (const auto& [name, y] : {std::pair{"below the feet", Projected(0.f, fov).y - 60.f},
                                  std::pair{"above the head", Projected(2.4f, fov).y}}) {
        const uint32_t c = at(624.f, y);
        EXPECT_FALSE(channel(c, 24) > 110 && channel(c, 16) < 60 && channel(c, 8) < 60)
            << name << " at " << y;
    }
    // The handle sprite (near white) under the finger; the base sprite (dark, translucent) at
    // the touch-down point, darker than the floor beside it.
    const uint32_t handle = at(hx, hy);
    for (int shift : {24, 16, 8})
        EXPECT_GT(channel(handle, shift), 200) << "handle at " << hx << "," << hy;
    const uint32_t base = at(624, 700), floor = at(300, 700);
    for (int shift : {24, 16, 8})
        EXPECT_LT(channel(base, shift) + 30, channel(floor, shift)) << "base at 624,700";
}

// The first map's gantry spans the track above the runners: just after the player ran under it,
// the follow camera looks at him through the beam, and the reveal sphere shows him through it.
TEST(PlayerRun, ThePlayerShowsThroughTheGantryInsideTheRevealSphere) {
    const std::string shot = ::testing::TempDir() + "riot-reveal-run.png";
    fs::remove(shot);
    PlayerLines("reveal-shot", 650, 7, "--screenshot " + shot);
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), 1248);
    auto channel = [](uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
    auto at = [&](float x, float y) { return png.GetPixel32(static_cast<int>(x), static_cast<int>(y)); };
    auto isBeam = [&](uint32_t c) {
        return channel(c, 24) > 180 && channel(c, 16) > 100 && channel(c, 16) < 170 && channel(c, 8) < 90;
    };
    // The player's colour at his projected body and head, not the beam's.
    for (const auto& [name, up] : {std::pair{"body", 0.5f}, std::pair{"head", 1.5f}}) {
        const engine::Vector3 p = Projected(up, 90.f);
        const uint32_t c = at(p.x, p.y);
        EXPECT_GT(channel(c, 24), 110) << name << " at " << p.x << "," << p.y;
        EXPECT_LT(channel(c, 16), 60) << name;
        EXPECT_LT(channel(c, 8), 60) << name;
    }
    // Beside the sphere, at the body's height, the beam still stands in front.
    const engine::Vector3 body = Projected(0.5f, 90.f);
    for (float x : {120.f, 1128.f})
        EXPECT_TRUE(isBeam(at(x, body.y))) << "the beam at " << x << "," << body.y;
}

} // namespace
