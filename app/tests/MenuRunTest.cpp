// The menus played by the executable's autopilot, headless, on the shipped content: the bonus
// offer, the rewarded skip and the win screen, and the home screen's picture.

#include "app/tests/RiotRun.h"
#include "engine/assets/Texture2D.h"
#include "engine/prefs/PreferencesStore.h"
#include "sdk/storage/ADataManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A data folder whose saved level is `level`.
fs::path DataAtLevel(const std::string& name, int level) {
    const fs::path data = fs::path(::testing::TempDir()) / ("riot-" + name + "-data");
    fs::remove_all(data);
    engine::PreferencesStore store(data);
    store.SetInt(Karvex::ADataManager::GetKey("LEVEL"), level);
    EXPECT_TRUE(store.Save());
    return data;
}

using run::RunRiot;

std::string Assets() {
    const char* env = std::getenv("KX_ASSETS_DIR");
    return env != nullptr && *env != '\0' ? env : "assets";
}

// The lines among `prefixes`, in log order.
std::vector<std::string> Picked(const std::vector<std::string>& lines,
                                const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        for (const auto& p : prefixes)
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

TEST(MenuRun, TheAutopilotTakesABonusSkipsTheLevelWithAVideoAndGoesOn) {
    const fs::path data = DataAtLevel("menu-run", 2);
    const auto lines = RunRiot("menu-run", "--headless --frames 1200 --seed 4 --data-dir " + data.string() +
                                               " --assets " + Assets());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[riot] ran 1200 frames"), std::string::npos) << lines.back();
    for (const auto& line : lines)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;
    const std::vector<std::string> flow =
        Picked(lines, {"[Game] state", "[MenuHome] shown", "[MenuHome] bonus", "[MenuWin] shown", "[Menus]",
                       "[Bonuses] taken", "[Autopilot] tap"});
    ASSERT_GE(flow.size(), 16u);
    auto at = [&](size_t i, const std::string& prefix) {
        ASSERT_LT(i, flow.size());
        EXPECT_EQ(flow[i].rfind(prefix, 0), 0u)
            << "line " << i << ": " << flow[i] << " (expected " << prefix << ")";
    };
    at(0, "[Game] state None -> Home, level 2");
    at(1, "[MenuHome] shown: Level 2");
    at(2, "[MenuHome] bonus offer");
    at(3, "[Autopilot] tap bonus at (");
    at(4, "[Menus] rewarded video \"HomeBonus\" requested");
    at(5, "[Menus] rewarded video \"HomeBonus\" earned");
    at(6, "[Bonuses] taken ");
    at(7, "[Autopilot] tap Play at (");
    at(8, "[Game] state Home -> Playing, level 2");
    at(9, "[Autopilot] tap skip at (");
    at(10, "[Menus] rewarded video \"InGameSkip\" requested");
    at(11, "[Menus] rewarded video \"InGameSkip\" earned");
    at(12, "[Game] state Playing -> Win, level 2");
    at(13, "[MenuWin] shown");
    at(14, "[Autopilot] tap Next at (");
    at(15, "[Game] state Win -> Home, level 3");
    at(16, "[MenuHome] shown: Level 3");

    engine::PreferencesStore store(data);
    EXPECT_EQ(store.GetInt(Karvex::ADataManager::GetKey("LEVEL"), 0), 3);
}

// Pixel colours of the shipped button sprites (tools/gen_menu_sprites.py): border band and centre.
struct Shades {
    uint32_t band, centre;
};
constexpr Shades kGreen{0x28963Cu, 0x5AD764u};
constexpr Shades kBlue{0x285FC8u, 0x5AA0FAu};

uint32_t Rgb(uint32_t rgba) {
    return rgba >> 8;
}

TEST(MenuRun, TheHomeScreenDrawsItsSlicedButtonsAndTheLevelWhereTheirRectanglesLie) {
    const fs::path data = DataAtLevel("menu-shot", 2);
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-menu-home.png";
    fs::remove(shot);
    // An empty replay instead of the autopilot: after 150 frames the offer's videos are ready.
    const fs::path input = fs::path(::testing::TempDir()) / "riot-menu-shot-input.json";
    std::ofstream(input) << R"({"events": []})";
    RunRiot("menu-shot", "--headless --frames 150 --seed 4 --data-dir " + data.string() + " --assets " +
                             Assets() + " --input " + input.string() + " --screenshot " + shot.string());
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    ASSERT_EQ(png.width(), 1248);
    ASSERT_EQ(png.height(), 2688);
    // Rectangles in pixels from the bottom-left (the reference screen, scale 1), from
    // tools/menu_content.py: the bonus panel's two buttons of 460 x 300 side by side around
    // (624, 1204), 60 apart; the Play button 660 x 230 centred at (624, 635) is hidden during the offer.
    struct Sample {
        const char* what;
        int x, y;
        uint32_t expected;
    };
    const Sample samples[] = {
        {"left bonus, lower-left corner band", 134 + 10, 1054 + 10, kBlue.band},
        {"left bonus, upper-left corner band", 134 + 10, 1354 - 10, kBlue.band},
        {"left bonus, centre", 364, 1204 + 115, kBlue.centre},
        {"right bonus, lower-right corner band", 1114 - 10, 1054 + 10, kBlue.band},
        {"right bonus, left edge band", 654 + 10, 1204 + 120, kBlue.band},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(Rgb(png.GetPixel32(s.x, s.y)), s.expected) << s.what;
    // "Level 2" is white on the plate's dark centre: the plate spans x 304..944, y 2008..2248, and
    // the text's rectangle is its upper 110 units around y 2173.
    auto whiteIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                n += Rgb(png.GetPixel32(x, y)) == 0xFFFFFFu ? 1 : 0;
        return n;
    };
    EXPECT_GT(whiteIn(340, 910, 2120, 2225), 200) << "the level text inside its rectangle";
    EXPECT_EQ(whiteIn(340, 910, 2030, 2110), 0) << "nothing white below it, on the team label's line";
}

TEST(MenuRun, PlayIsDrawnSlicedAtItsRectangleWhenNoOfferIsMade) {
    const fs::path data = DataAtLevel("menu-play", 1);
    const fs::path shot = fs::path(::testing::TempDir()) / "riot-menu-play.png";
    fs::remove(shot);
    RunRiot("menu-play", "--headless --frames 20 --seed 4 --data-dir " + data.string() + " --assets " +
                             Assets() + " --screenshot " + shot.string());
    const std::optional<engine::Texture2D> written = run::ReadShot(shot);
    ASSERT_TRUE(written) << "no PNG written";
    const engine::Texture2D& png = *written;
    // Play: 660 x 230, its bottom edge 520 - 115 = 405 above the bottom, so x 294..954, y 405..635.
    EXPECT_EQ(Rgb(png.GetPixel32(294 + 10, 405 + 10)), kGreen.band) << "lower-left corner";
    EXPECT_EQ(Rgb(png.GetPixel32(954 - 10, 635 - 10)), kGreen.band) << "upper-right corner";
    EXPECT_EQ(Rgb(png.GetPixel32(294 + 60, 520)), kGreen.centre) << "inside the centre, left of the label";
}

} // namespace
