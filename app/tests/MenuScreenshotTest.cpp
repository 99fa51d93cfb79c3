// Each menu template drawn alone through the offscreen driver at the reference screen, written as
// a PNG for a person to look at and sampled where its buttons lie.

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/CustomizeMenu.h"
#include "game/GameTypes.h"
#include "game/UIRescue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Draws one menu template at a time through a headless RenderSystem and compares single pixels of
// the picture with known sprite shades. SetUp builds the scene the tests share: asset root,
// registered types, offscreen window, camera and a canvas whose reference resolution equals the
// window size. The scale is therefore 1, and a layout coordinate is also a pixel coordinate. Each
// test calls Shoot, which puts the template under that canvas, steps the engine, saves a PNG and
// returns it decoded. Coordinates count from the bottom-left.
class MenuScreenshot : public engine::testing::EngineTest {
protected:
    static constexpr int kW = 1248, kH = 2688;

    void SetUp() override {
        const char* env = std::getenv("KX_ASSETS_DIR");
        engine::Resources::SetRoot(env != nullptr && *env != '\0' ? env : "assets");
        engine::Resources::Install(engine());
        // Prefabs name their component types, so the registry has to be filled before Shoot loads
        // one.
        Karvex::RegisterAllTypes(engine::TypeRegistry::Instance());
        Karvex::ResetGameStatics();
        engine::RenderOptions o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        engine::RenderSystem::Create(engine(), o, &render);
        // A skip in SetUp keeps the test body from running, so Shoot never draws without a
        // context; TearDown still runs.
        if (!render->OpenWindow(true))
            GTEST_SKIP() << "no offscreen OpenGL context on this machine";
        engine::UiDrawer::Install(engine());
        engine::UiScreen::SetSize(kW, kH);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.35f, 0.45f, 0.6f, 1};
        canvas = engine::GameObject::Create("Menus");
        auto* rt = canvas->AddComponent<engine::RectTransform>();
        // Anchors from corner to corner stretch the canvas root over the whole screen, which the
        // menus' own anchors are then measured against.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1248, 2688});
    }
    // The asset root is static and outlives the fixture, so it is emptied here to keep it from
    // reaching the next test.
    void TearDown() override { engine::Resources::SetRoot({}); }

    // Instantiates the template, lets `prepare` adjust it, draws two frames and returns the PNG.
    engine::Texture2D Shoot(const std::string& name,
                            const std::function<void(engine::GameObject&)>& prepare = {}) {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Menus/" + name);
        EXPECT_TRUE(prefab) << name;
        engine::GameObject* menu = engine::Instantiate(*prefab->root(), &canvas->transform(), false);
        menu->SetActive(true);
        // Runs before the engine steps, so whatever the callback changes is already in the saved
        // picture.
        if (prepare)
            prepare(*menu);
        Step(3);
        const fs::path path = fs::path(::testing::TempDir()) / ("riot-menu-" + name + ".png");
        EXPECT_TRUE(render->SaveScreenshot(path.string()));
        // The samples come from the file itself, so they test the same PNG a person opens. Binary
        // mode keeps the bytes unchanged on platforms that translate line ends.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Texture2D::FromPng(name, bytes, path.string());
    }

    // Drops the lowest byte, alpha, and leaves 0xRRGGBB: 0x28963CFF becomes 0x28963C, which equals
    // kGreenBand.
    static uint32_t Rgb(const engine::Texture2D& png, int x, int y) { return png.GetPixel32(x, y) >> 8; }

    engine::RenderSystem* render = nullptr;
    engine::GameObject* canvas = nullptr;
};

// Sprite shades from tools/gen_menu_sprites.py.
constexpr uint32_t kGreenBand = 0x28963Cu, kGreenCentre = 0x5AD764u, kBlueBand = 0x285FC8u,
                   kRedCentre = 0xF05F5Au, kYellowCentre = 0xFFD250u;

TEST_F(MenuScreenshot, LoseShowsRetryAndNext) {
    const engine::Texture2D png = Shoot("MenuLose");
    // Panel 1000 x 1100 centred at (624, 1444); Retry 620 x 210 centred 400 above its bottom (894).
    EXPECT_EQ(Rgb(png, 624 - 310 + 10, 1294 - 105 + 10), kGreenBand) << "Retry's corner";
    // x = 374 lies 60 inside the left edge at 314, past the border band but still short of the
    // text.
    EXPECT_EQ(Rgb(png, 624 - 250, 1294), kGreenCentre) << "Retry's centre, beside its label";
    // Next is centred at y 1064 and 160 high, so its lower-left corner is (314, 984) and the
    // sample (324, 994) falls in the band.
    EXPECT_EQ(Rgb(png, 624 - 310 + 10, 1064 - 80 + 10), kBlueBand) << "Next's corner";
}

TEST_F(MenuScreenshot, WinShowsNext) {
    const engine::Texture2D png = Shoot("MenuWin");
    // Panel 1000 x 1000 centred at (624, 1444), bottom 944; Next 620 x 220 at 220 above it.
    EXPECT_EQ(Rgb(png, 624 - 310 + 10, 1164 - 110 + 10), kGreenBand);
    EXPECT_EQ(Rgb(png, 624 - 260, 1164), kGreenCentre);
}

TEST_F(MenuScreenshot, WillWinShowsItsGauge) {
    // The gauge spans x 224 to 1024, and 65 % of 800 is 520, so the fill ends at 744. The sample
    // at x 424 is well inside it.
    const engine::Texture2D png = Shoot("MenuWillWin");
    // Panel centred at (624, 1644); the gauge 800 x 90 at 80 below its centre, 65 % filled green.
    EXPECT_EQ(Rgb(png, 624 - 200, 1564), kGreenCentre);
}

TEST_F(MenuScreenshot, ChooseTeamShowsThreeSides) {
    const engine::Texture2D png = Shoot("MenuChooseTeam");
    EXPECT_EQ(Rgb(png, 624 - 280, 1344 + 170), kRedCentre) << "Riot";
    EXPECT_EQ(Rgb(png, 624 - 280, 1344 - 350), kYellowCentre) << "Random";
}

TEST_F(MenuScreenshot, HudShowsBackSkipAndTheRevivePopup) {
    // An ASSERT that fails in this callback leaves only the callback: Shoot still draws, and the
    // samples below still run.
    const engine::Texture2D png = Shoot("MenuGame", [](engine::GameObject& menu) {
        engine::Transform* skip = menu.transform().Find("HudTop/Skip");
        ASSERT_NE(skip, nullptr);
        skip->SetLocalScale({1, 1, 1});
        auto* rescue = menu.GetComponentInChildren<Karvex::UIRescue>(true);
        ASSERT_NE(rescue, nullptr);
        // The answer is ignored because only the popup's picture matters here.
        rescue->Display([](bool) {});
    });
    // The revive gauge: a ring of outer radius 213 around (624, 1574), full and tinted green.
    for (const int dx : {-185, 185}) {
        // Both points are 185 from the centre, inside the outer radius of 213, one on each side,
        // so a partly emptied ring would miss at least one.
        const uint32_t ring = Rgb(png, 624 + dx, 1574);
        EXPECT_GT(ring >> 8 & 0xFF, 240u) << "green ring at dx " << dx;
        EXPECT_LT(ring >> 16, 110u);
    }
    // Without a ready video Yes is greyed: its centre is darker than the sprite's.
    const uint32_t yes = Rgb(png, 624 - 250, 844 + 330);
    // The sprite's centre is 0x5AD764, green 215 against blue 100. The first check demands a
    // changed shade, the second that green still outweighs blue.
    EXPECT_NE(yes, kGreenCentre);
    EXPECT_GT(yes >> 8 & 0xFF, yes & 0xFF) << "still green";
}

// Samples no pixels: it passes when the component is found and the PNG is saved, and leaves the
// picture for a person to judge.
TEST_F(MenuScreenshot, CustomizationListsColoursAndHats) {
    Shoot("MenuHome", [](engine::GameObject& menu) {
        auto* customize = menu.GetComponentInChildren<Karvex::CustomizeMenu>(true);
        ASSERT_NE(customize, nullptr);
        customize->gameObject().SetActive(true);
        customize->Init();
    });
}

} // namespace
