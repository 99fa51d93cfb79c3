#include "app/AppOptions.h"
#include "app/GameRunner.h"
#include "app/tests/RiotRun.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Unsets the display variables for one test, so the run sees a machine without a display.
class NoDisplay {
public:
    NoDisplay() {
        for (int i = 0; i < 2; ++i)
            if (const char* v = std::getenv(kNames[i]))
                saved_[i] = v;
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    ~NoDisplay() {
        for (int i = 0; i < 2; ++i)
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
    }

private:
    static constexpr const char* kNames[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::optional<std::string> saved_[2];
};

app::AppOptions Options(const std::string& name) {
    app::AppOptions options;
    options.frames = 30;
    options.dataDir = ::testing::TempDir() + name + "-data";
    std::filesystem::remove_all(options.dataDir);
    return options;
}

// Without a display, a windowed request runs headless and still writes the frame after the last one.
TEST(ScreenshotRun, WithoutADisplayRunsHeadlessAndWritesTheSceneAsAPng) {
    NoDisplay noDisplay;
    app::AppOptions options = Options("riot-shot");
    options.screenshot = ::testing::TempDir() + "riot-shot.png";
    std::filesystem::remove(options.screenshot);
    engine::ScopedLogCapture capture;
    ASSERT_EQ(app::RunGame(options), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "no display: headless"));

    const std::optional<engine::Texture2D> written = run::ReadShot(options.screenshot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), 1248);
    ASSERT_EQ(png.height(), 2688);
    // Not a blank frame: the floor in the lower part (left of the player, who stands in the middle)
    // differs from the sky at the top.
    const uint32_t floor = png.GetPixel32(300, 900), sky = png.GetPixel32(624, 2600);
    EXPECT_NE(floor >> 8, sky >> 8);
    auto green = [](uint32_t rgba) { return static_cast<int>((rgba >> 16) & 0xFF); };
    auto blue = [](uint32_t rgba) { return static_cast<int>((rgba >> 8) & 0xFF); };
    EXPECT_GT(green(floor), blue(floor)) << "the greyish-green floor";
    EXPECT_GT(blue(sky), green(sky)) << "the blue background";
}

TEST(ScreenshotRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    app::AppOptions options = Options("riot-badshot");
    options.headless = true;
    options.screenshot = "/nonexistent-dir/shot.png";
    engine::ScopedLogCapture capture;
    EXPECT_EQ(app::RunGame(options), 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "/nonexistent-dir/shot.png"));
}

} // namespace
