// The bot's body: colours, the on-screen test, the slide rule for police, ledge hops, death.

#include "ai/BotColorPalette.h"
#include "ai/tests/BotFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace bot_test {
namespace {

// Three meshes on a bot built inactive; `video` switches the game's video mode before it wakes.
std::vector<engine::Renderer*> PaintedBot(BotTest& t, Game& game, bool video, Bot*& body) {
    game.videoMode = video;
    engine::GameObject* go = engine::GameObject::CreateIn(*game.map()->gameObject().scene(), "Painted");
    go->SetActive(false);
    body = go->AddComponent<Bot>();
    body->type = Unit::UnitTypes::Civilian;
    body->videoColor = engine::Color(0.8f, 0.5f, 0.2f, 1.f);
    std::vector<engine::Renderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* part = engine::GameObject::CreateIn(*go->scene(), "Part" + std::to_string(i));
        part->transform().SetParent(&go->transform(), false);
        auto* r = part->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterials({std::make_shared<engine::Material>()});
        body->meshes.emplace_back(r);
        renderers.push_back(r);
    }
    (void)t;
    // The bot takes its colours as it wakes, so the video mode, `videoColor` and the mesh list
    // must all be in place by now.
    go->SetActive(true);
    return renderers;
}

TEST_F(BotTest, BodyColoursComeFromThePaletteOrDarkenPerMeshInVideoMode) {
    StartMap(game_test::MapLayout("Colours"));
    Bot* body = nullptr;
    const auto plain = PaintedBot(*this, *game, false, body);
    const auto& palette = BotColorPalette::COLORS();
    // The palette colour is drawn at random, so the test can only ask that it is one of the
    // table's entries. The first mesh wears it and the other two get a fixed grey.
    EXPECT_NE(std::find(palette.begin(), palette.end(), body->color), palette.end());
    EXPECT_EQ(plain[0]->material()->color(), body->color);
    for (int i : {1, 2})
        EXPECT_EQ(plain[static_cast<size_t>(i)]->material()->color(), engine::Color(0.6f, 0.6f, 0.6f, 1.f));

    const auto video = PaintedBot(*this, *game, true, body);
    // Each mesh is 0.3 darker per channel than the one before, and no channel drops below 0. Blue
    // goes 0.2, then -0.1 held at 0; green goes 0.5, 0.2, then 0.
    const engine::Color expected[] = {{0.8f, 0.5f, 0.2f, 1.f}, {0.5f, 0.2f, 0.f, 1.f}, {0.2f, 0.f, 0.f, 1.f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Color c = video[i]->material()->color();
        EXPECT_NEAR(c.r, expected[i].r, 1e-5f);
        EXPECT_NEAR(c.g, expected[i].g, 1e-5f);
        EXPECT_NEAR(c.b, expected[i].b, 1e-5f);
        EXPECT_FLOAT_EQ(c.a, 1.f) << "alpha stays";
    }
    EXPECT_EQ(body->videoColor, engine::Color(0.8f, 0.5f, 0.2f, 1.f)) << "the editor value stays";
}

TEST_F(BotTest, OnScreenMeansInsideTheWidenedViewAndInFrontOfTheCamera) {
    StartMap(game_test::MapLayout("Screen"));
    BuildFloor();
    engine::GameObject* camGo = engine::GameObject::Create("ViewCamera");
    camGo->transform().SetPosition({0, 2, 0});
    auto* camera = camGo->AddComponent<engine::Camera>();
    cam->kxCamera = camera;
    IAPlayer* bot = MakeBot(false, {0, 0, 10});
    // The ratio widens the accepted area around the view. A point straight behind the camera still
    // projects to the middle of the picture, so only the check for being in front can reject it,
    // and no margin may override that.
    struct Case {
        const char* name;
        Vector3 at;
        float ratio;
        bool visible;
    } cases[] = {
        {"ahead", {0, 2, 10}, 0.f, true},
        {"far to the side", {40, 2, 10}, 0.f, false},
        {"far to the side, wide margin", {40, 2, 10}, 10.f, true},
        {"behind, centred", {0, 2, -10}, 0.f, false},
        {"behind with a wide margin", {0, 2, -10}, 10.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bot->transform().SetPosition(c.at);
        EXPECT_EQ(bot->character()->IsVisibleOnScreen(c.ratio), c.visible);
    }
}

TEST_F(BotTest, APoliceBotNeverSlides) {
    StartMap(game_test::MapLayout("Slide"));
    Platform("Slope", {0, 1, 20}, {10, 0.2f, 30})
        ->transform()
        .SetRotation(engine::Quaternion::Euler(-15, 0, 0));
    Platform("Floor", {0, -0.1f, 60}, {40, 0.2f, 140});
    BuildFloor();
    // The last argument gives this bot's controller the Sliding and SlideBlend parameters, so the
    // checks below read values that exist rather than defaults for missing ones.
    IAPlayer* cop = MakeBot(true, {0, 3, 30}, false, true);
    Play();
    Advance(1.0);
    EXPECT_FALSE(cop->character()->animator()->GetBool("Sliding"));
    EXPECT_FLOAT_EQ(cop->character()->animator()->GetFloat("SlideBlend"), 0.f);
}

TEST_F(BotTest, ABotWalkingOffALedgeHopsOnceAndRelaunchesOnLanding) {
    StartMap(game_test::MapLayout("Ledge"));
    Platform("Ledge", {0, 1.5f, 10}, {10, 3, 20}); // 3 m high, ends at z 20
    Platform("Floor", {0, -0.1f, 60}, {40, 0.2f, 140});
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 3, 19.6f}, false, false, "Hopper");
    Play();
    engine::Rigidbody* rb = cop->GetComponent<engine::Rigidbody>();
    // Off the edge by hand: the probe finds no floor, the body hops once and falls.
    cop->transform().SetPosition({0, 3, 21.f});
    Step(2);
    EXPECT_TRUE(cop->character()->isFalling());
    EXPECT_FALSE(cop->character()->canJump()) << "one hop per 0.15 s";
    // MakeBot builds the body kinematic; it has to be released here, or gravity would not pull it
    // down.
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(cop->GetComponent<engine::NavMeshAgent>()->enabled()) << "the brain stopped its agent";
    // Under normal gravity a 3 m drop takes about 0.8 s, so 2 s covers the hop, the fall and the
    // return to the mesh.
    Advance(2.0);
    EXPECT_FALSE(cop->character()->isFalling()) << "landed";
    EXPECT_NEAR(cop->transform().position().y, 0.f, 0.3f);
    EXPECT_TRUE(cop->GetComponent<engine::NavMeshAgent>()->isOnNavMesh()) << "relaunched";
}

TEST_F(BotTest, ADeadBotLosesItsColliderAndItsBrain) {
    StartMap(game_test::MapLayout("Death"));
    BuildFloor();
    IAPlayer* cop = MakeBot(true, {0, 0, 20});
    Play();
    // The brain that `cop` points to is gone two steps later, so the checks after death go through
    // the body instead.
    Bot* body = cop->character();
    body->Die();
    EXPECT_FALSE(body->isAlive());
    EXPECT_FALSE(body->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(body->animator()->enabled());
    EXPECT_TRUE(body->GetComponent<engine::Rigidbody>()->isKinematic());
    // Dying does not release the target at once. The mark stays until the brain is removed, which
    // is why it is checked on both sides of the steps.
    EXPECT_TRUE(Runner()->IsTargeted);
    Step(2);
    EXPECT_EQ(body->GetComponent<IAPlayer>(), nullptr) << "the brain removed itself";
    EXPECT_FALSE(Runner()->IsTargeted) << "and let its target go";
}

} // namespace
} // namespace bot_test
