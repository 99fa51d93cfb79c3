/*
 * Checks the two HUD parts that move on screen: arrows at the screen edge that point to rioters,
 * and the strip that shows collected keys. The arrow tests first check the placement and scale
 * formulas alone, then run them through a camera, a scaled canvas and live bots. Arrows are
 * created by Reset and moved by later frames, so the tests call Reset once the bots exist and then
 * Step before reading positions. The strip tests follow its slide in, hold and slide out by
 * sampling its x position over time.
 */
#include "game/tests/GameFixture.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/KeyLootFeedback.h"
#include "game/UIArrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game_test {
namespace {

constexpr float kPi = 3.14159265f;

// The direction is stretched until it meets the edge of a box with half sizes cx and cy. For
// (-100, -1000) the bottom edge is met first, so x is -100 * 1344 / 1000 = -134.4. For (1000, 100)
// it is the right edge, so y is 100 * 624 / 1000 = 62.4. The turn is the direction's angle less 90
// degrees, which makes 0 point up and puts straight down at -180.
TEST(UIArrowsMaths, EdgePointAndTurnForEachDirection) {
    const float cx = 624, cy = 1344;
    struct Case {
        const char* what;
        float dx, dy;
        float x, y;
        float degrees;
    };
    const Case cases[] = {
        {"right", 500, 0, cx, 0, -90},
        {"left", -500, 0, -cx, 0, 90},
        {"above", 0, 900, 0, cy, 0},
        {"below", 0, -900, 0, -cy, -180},
        {"upper right corner", cx, cy, cx, cy, std::atan2(cy, cx) * 180 / kPi - 90},
        {"lower left, steep", -100, -1000, -134.4f, -cy, std::atan2(-1000.f, -100.f) * 180 / kPi - 90},
        {"right, shallow", 1000, 100, cx, 62.4f, std::atan2(100.f, 1000.f) * 180 / kPi - 90},
    };
    for (const Case& c : cases) {
        const UIArrows::Placement p = UIArrows::PlaceOnEdge(c.dx, c.dy, cx, cy);
        EXPECT_NEAR(p.point.x, c.x, 0.05f) << c.what;
        EXPECT_NEAR(p.point.y, c.y, 0.05f) << c.what;
        EXPECT_NEAR(p.angle * 180 / kPi, c.degrees, 1e-3f) << c.what;
    }
}

// The rows fit 5 / distance held between 0.5 and 1.5. Distance 8 gives 0.625, distance 2 would
// give 2.5 and is held at 1.5, and distance 20 would give 0.25 and is held at 0.5.
TEST(UIArrowsMaths, ScaleShrinksWithDistance) {
    struct Case {
        float distance, scale;
    };
    for (const Case c :
         {Case{2, 1.5f}, Case{3.33f, 1.5f}, Case{5, 1}, Case{8, 0.625f}, Case{10, 0.5f}, Case{20, 0.5f}})
        EXPECT_NEAR(UIArrows::ScaleFor(c.distance), c.scale, 1e-3f) << c.distance;
}

// Builds a cop map first and a rioter map second, plus a canvas, an arrow template and a main
// camera at the origin. No bots are added here, so a test adds its own and then calls Reset to get
// arrows for them.
class Arrows : public GameTest {
protected:
    void SetUp() override {
        BuildScene(
            {MapList(MakeMap(MapLayout("Cop").Cop()), true), MapList(MakeMap(MapLayout("Riot")), false)},
            false);
        engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        // Matching fully on height keeps the canvas 2688 units high on any screen, while its width
        // in units changes with the aspect ratio.
        canvasGo->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1.f);
        arrowsGo = engine::GameObject::Create("UIArrows");
        arrowsGo->AddComponent<engine::RectTransform>();
        arrowsGo->transform().SetParent(&canvasGo->transform(), false);
        arrows = arrowsGo->AddComponent<UIArrows>();
        arrowTemplate = engine::Prefab::Create("Arrow");
        arrowTemplate->root()->AddComponent<engine::RectTransform>();
        arrowTemplate->root()->AddComponent<engine::Image>();
        arrows->arrowPrefab = arrowTemplate;
        menuGame->uIArrows = arrows;
        engine::GameObject* camGo = engine::GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<engine::Camera>();
        Step(); // Home on the cop map
    }
    // Places a bot under the game object at a world position. The material carries the bot's
    // colour, which the tests expect to find again on the arrow's image.
    Bot* AddBot(const std::string& name, engine::Vector3 at, Unit::UnitTypes type, engine::Color color) {
        engine::GameObject* go = Child(game->gameObject(), name);
        go->transform().SetPosition(at);
        Bot* bot = go->AddComponent<Bot>();
        bot->type = type;
        auto material = std::make_shared<engine::Material>();
        material->SetColor(color);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({material});
        return bot;
    }
    // Sets the render size and the UI size together. If only one changed, the projected points and
    // the canvas would belong to different screens.
    void ScreenSize(int w, int h) {
        engine::RenderSystem::Of(engine()).SetVirtualScreenSize(w, h);
        engine::UiScreen::SetSize(static_cast<float>(w), static_cast<float>(h));
    }
    // Finds the arrow by the bot it tracks, so tests don't depend on list order. Call it after
    // Reset on a cop map with at least one rioter, since it reads the list without checking that
    // there is one.
    const UIArrows::Arrow& ArrowOf(const Bot* bot) {
        for (const UIArrows::Arrow& a : *arrows->arrowList())
            if (a.bot.Get() == bot)
                return a;
        ADD_FAILURE() << "no arrow";
        return arrows->arrowList()->front();
    }

    engine::GameObject* arrowsGo = nullptr;
    UIArrows* arrows = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Prefab> arrowTemplate;
};

TEST_F(Arrows, OneArrowPerRioterAtTheEdgeTowardItOnAnyScreen) {
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    Bot* right = AddBot("Right", {30, 0, 5}, Unit::UnitTypes::Civilian, red);
    // Lies behind the camera and to the left. A plain projection mirrors such a point and would
    // send the arrow to the right edge, so this bot proves that the mirroring is undone.
    Bot* behind = AddBot("Behind", {-30, 0, -5}, Unit::UnitTypes::Civilian, green);
    Bot* visible = AddBot("Visible", {0, 0, 10}, Unit::UnitTypes::Civilian, red);
    AddBot("Police", {0, 0, 30}, Unit::UnitTypes::Cop, red);
    player->character->transform().SetPosition({0, 0, 0});
    arrows->Reset();
    ASSERT_TRUE(arrows->arrowList().has_value());
    ASSERT_EQ(arrows->arrowList()->size(), 3u) << "no arrow for the police";
    EXPECT_EQ(ArrowOf(right).arrow->name(), "Rioter Indicator");

    struct Screen {
        int w, h;
    };
    for (const Screen s : {Screen{1248, 2688}, Screen{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ScreenSize(s.w, s.h);
        Step();
        const float scale = static_cast<float>(s.h) / 2688.f; // the scaler matches the height
        // Half the canvas width in canvas units. At 1248x2688 the scale is 1 and cx is 624. At
        // 1080x1920 the scale is about 0.714 and cx is 540 / 0.714 = 756, so the arrow's position
        // must follow the screen's shape.
        const float cx = static_cast<float>(s.w) * 0.5f / scale, cy = 1344.f;
        const UIArrows::Arrow& r = ArrowOf(right);
        ASSERT_TRUE(r.arrow->activeSelf());
        EXPECT_NEAR(r.arrow->transform().localPosition().x, cx, 0.5f);
        EXPECT_NEAR(r.arrow->transform().localPosition().y, 0, 0.5f);
        EXPECT_NEAR(r.arrow->transform().localEulerAngles().z, 270, 0.1f); // -90
        EXPECT_EQ(r.image->color(), red);
        // The bot is sqrt(30 * 30 + 5 * 5), about 30.4 units away, far enough for the smallest
        // scale of 0.5.
        EXPECT_NEAR(r.arrow->transform().localScale().x, UIArrows::ScaleFor(std::sqrt(925.f)), 1e-4f);
        const UIArrows::Arrow& b = ArrowOf(behind);
        ASSERT_TRUE(b.arrow->activeSelf());
        EXPECT_NEAR(b.arrow->transform().localPosition().x, -cx, 0.5f) << "mirrored from behind the camera";
        EXPECT_NEAR(b.arrow->transform().localPosition().y, 0, 0.5f);
        EXPECT_EQ(b.image->color(), green);
        EXPECT_FALSE(ArrowOf(visible).arrow->activeSelf()) << "on screen";
        (void)cy;
    }
}

TEST_F(Arrows, DeadBotsHideAndADeadPlayerFreezesTheArrows) {
    Bot* a = AddBot("A", {30, 0, 5}, Unit::UnitTypes::Civilian, {1, 0, 0, 1});
    Bot* b = AddBot("B", {-30, 0, 5}, Unit::UnitTypes::Civilian, {1, 0, 0, 1});
    arrows->Reset();
    Step();
    ASSERT_TRUE(ArrowOf(a).arrow->activeSelf());
    b->SetIsAlive(false);
    Step();
    EXPECT_FALSE(ArrowOf(b).arrow->activeSelf());
    const engine::Vector3 before = ArrowOf(a).arrow->transform().localPosition();
    player->character->SetIsAlive(false);
    // From here the bot is far above the view, so a live arrow would jump to the top edge. An
    // unchanged position shows that the update stopped.
    a->transform().SetPosition({0, 40, 5});
    Step();
    EXPECT_EQ(ArrowOf(a).arrow->transform().localPosition(), before);
}

// A missing list and an empty one mean different things: a rioter map has no list at all, while a
// cop map without arrows has an empty one. Reset must also take the old arrows out from under the
// arrows object.
TEST_F(Arrows, RioterMapsHaveNoListAndOldArrowsGoToTrash) {
    AddBot("A", {30, 0, 5}, Unit::UnitTypes::Civilian, {1, 0, 0, 1});
    arrows->Reset();
    ASSERT_EQ(arrowsGo->transform().childCount(), 1);
    data->NextLevel();
    game->Reset(); // the rioter map
    arrows->Reset();
    EXPECT_FALSE(arrows->arrowList().has_value());
    EXPECT_EQ(arrowsGo->transform().childCount(), 0);
}

// Destroys its object as it wakes, as a second copy of a one-per-run manager does.
class RemovesItsCopy : public engine::Script {
public:
    void Awake() override { engine::DestroyImmediate(&gameObject()); }
};

TEST_F(Arrows, AnArrowCopyThatRemovedItselfIsSkipped) {
    arrowTemplate->root()->AddComponent<RemovesItsCopy>();
    AddBot("A", {30, 0, 5}, Unit::UnitTypes::Civilian, {1, 0, 0, 1});
    arrows->Reset();
    ASSERT_TRUE(arrows->arrowList().has_value());
    EXPECT_TRUE(arrows->arrowList()->empty());
    EXPECT_EQ(arrowsGo->transform().childCount(), 0);
    // Has no check after it: the frame must simply run with an empty list on a cop map.
    Step();
}

// Builds the strip with three key images and three shine objects, matched by index. It rests at x
// -450 when hidden and at -90 when shown, a slide of 360 units.
class KeyStrip : public GameTest {
protected:
    void SetUp() override {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("KeyLoot");
        // Kept inactive while the lists are filled, so that the strip wakes with its keys and its
        // position already in place.
        go->SetActive(false);
        rect = go->AddComponent<engine::RectTransform>();
        go->transform().SetParent(&canvas->transform(), false);
        rect->SetAnchoredPosition({0, 300});
        strip = go->AddComponent<KeyLootFeedback>();
        for (int i = 0; i < 3; ++i) {
            strip->_keyImages.emplace_back(
                Child(*go, "Key" + std::to_string(i))->AddComponent<engine::Image>());
            strip->_keyShiningFeedbacks.emplace_back(Child(*go, "Shine" + std::to_string(i)));
        }
        go->SetActive(true);
    }
    float X() const { return rect->anchoredPosition().x; }

    engine::RectTransform* rect = nullptr;
    KeyLootFeedback* strip = nullptr;
};

// Counts outside 0 to 3 are held to that range: 5 looks like 3 and -2 looks like 0. The shine sits
// at index count - 1, so it moves on with each key instead of staying on the older ones.
TEST_F(KeyStrip, OwnedKeysAreWhiteAndOnlyTheNewestShines) {
    EXPECT_EQ(X(), -450.f) << "hidden when it wakes";
    EXPECT_EQ(rect->anchoredPosition().y, 300.f);
    const engine::Color W = KeyLootFeedback::ActiveKeyColor, G = KeyLootFeedback::InactiveKeyColor;
    struct Case {
        int count;
        engine::Color colors[3];
        int shining; // -1: none
    };
    const Case cases[] = {{0, {G, G, G}, -1}, {1, {W, G, G}, 0}, {2, {W, W, G}, 1},
                          {3, {W, W, W}, 2},  {5, {W, W, W}, 2}, {-2, {G, G, G}, -1}};
    for (const Case& c : cases) {
        strip->SetKeyCount(c.count);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(strip->_keyImages[i]->color(), c.colors[i]) << c.count << " key " << i;
            EXPECT_EQ(strip->_keyShiningFeedbacks[i]->activeSelf(), i == c.shining)
                << c.count << " shine " << i;
        }
    }
    EXPECT_NEAR(G.r, 0.255f, 1e-3f);
}

TEST_F(KeyStrip, SlidesOnRealTimeWhileTheGameIsPaused) {
    engine::Time::RequestTimeScale(this, 0.f);
    strip->Play(2);
    EXPECT_EQ(strip->activeKeyCount(), 2);
    EXPECT_EQ(X(), -450.f);
    Advance(0.75);
    EXPECT_GT(X(), -450.f + 0.75f * 360.f) << "out-cubic is past half way at half time";
    Advance(0.8);
    EXPECT_NEAR(X(), -90.f, 0.5f);
    Advance(2.8);
    EXPECT_NEAR(X(), -90.f, 0.5f) << "stays 3 s";
    Advance(0.75);
    EXPECT_LT(X(), -90.f);
    EXPECT_GT(X(), -90.f - 0.5f * 360.f) << "in-cubic is slow at first";
    Advance(1.0);
    EXPECT_EQ(X(), -450.f);
    EXPECT_FALSE(strip->gameObject().activeSelf());
    engine::Time::ReleaseTimeScale(this);
}

TEST_F(KeyStrip, ASecondPlayRestartsFromHiddenAndHideStopsIt) {
    strip->Play(1);
    Advance(1.6);
    ASSERT_NEAR(X(), -90.f, 0.5f);
    strip->Play(2);
    EXPECT_EQ(X(), -450.f);
    Advance(0.2);
    EXPECT_LT(X(), -200.f);
    strip->Hide();
    EXPECT_FALSE(strip->IsPlaying());
    EXPECT_EQ(X(), -450.f);
    EXPECT_FALSE(strip->gameObject().activeSelf());
}

} // namespace
} // namespace game_test
