// The dash trail, the police alert marker and the outline as a player sees them: the shipped
// "Game" scene on its first (rioter) map, drawn through the offscreen driver, with the player
// dashing forward and a police bot from the shipped template chasing in view.

#include "ai/AICharacter.h"
#include "ai/IAPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderOptions.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "player/PoliceAlertIndicator.h"
#include "player/tests/PlayerFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace player_test {
namespace {

struct Pixel {
    int r, g, b;
};

std::string Describe(Pixel p) {
    std::ostringstream os;
    os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
    return os.str();
}

class TrailAndMarkerShot : public PlayerTest {
protected:
    static constexpr int kW = 624, kH = 1344;

    void SetUp() override {
        engine::RenderOptions o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        engine::RenderSystem::Create(engine(), o, &render);
        if (!render->OpenWindow(true))
            GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    }

    void Shoot() {
        ASSERT_TRUE(render->RenderFrame());
        ASSERT_TRUE(render->ReadPixels(pixels, w, h));
    }
    Pixel PixelAt(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The screen point (y up) where `world` projects.
    Vector3 Screen(const Vector3& world) const { return camera->WorldToScreenPoint(world); }
    Pixel At(const Vector3& world) const {
        const Vector3 s = Screen(world);
        return PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(TrailAndMarkerShot, ShowsTheMarkerOverAChasingBotItsOutlineAndTheGhostsBehindTheDashingPlayer) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
    Step(3);
    Game* g = KXBehaviour::GAME.Get();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->map(), nullptr);
    ASSERT_FALSE(g->map()->IsCop());
    Character* c = KXBehaviour::PLAYER->character.Get();
    camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    g->SetState(Game::States::Playing);
    // The map's racers would run between the camera and the bot; this shot is about the bot.
    for (AICharacter* racer : engine::FindObjectsByType<AICharacter>()) {
        engine::Transform* root = &racer->transform();
        while (root->parent() && root->gameObject().name() != "Racer(Clone)")
            root = root->parent();
        root->gameObject().SetActive(false);
    }
    for (int i = 0; i < 60; ++i) {
        c->Move(0);
        c->SetPan({0, 0, 1});
        if (i == 45)
            c->DecayingSpeedBoost(1.6f);
        Step();
    }
    const Vector3 p = c->transform().position();
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Police");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* bot =
        engine::Instantiate(*prefab->root(), p + Vector3(-2.5f, 0, 9), engine::Quaternion::Euler(0, 180, 0));
    auto* agent = bot->GetComponent<engine::NavMeshAgent>();
    bot->GetComponent<IAPlayer>()->SetState(IAPlayer::States::Chase);
    for (int i = 0; i < 20; ++i) {
        if (i == 2)
            c->DecayingSpeedBoost(1.6f); // still boosted at the shot
        c->Move(0);
        c->SetPan({0, 0, 1});
        agent->SetDestination(c->transform().position());
        Step();
    }
    ASSERT_TRUE(agent->isOnNavMesh());
    auto* marker = bot->GetComponent<PoliceAlertIndicator>();
    ASSERT_TRUE(marker->IsVisible());
    Shoot();
    ASSERT_TRUE(render->SaveScreenshot(::testing::TempDir() + "riot-trail-marker.png"));

    // The marker: red, lit by nothing, over the floor behind it.
    const Pixel mark = At(marker->Marker()->transform().position() + Vector3(0, 0.25f, 0));
    EXPECT_GT(mark.r, 150) << Describe(mark);
    EXPECT_LT(mark.g, 90) << Describe(mark);
    EXPECT_LT(mark.b, 90) << Describe(mark);

    // The outline: walk right from the body's centre; past the dark blue body comes the yellow rim.
    const Vector3 centre = Screen(bot->transform().position() + Vector3(0, 1, 0));
    int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    auto body = [](Pixel q) { return q.b > q.r + 20 && q.b > q.g; };
    ASSERT_TRUE(body(PixelAt(x, y))) << Describe(PixelAt(x, y));
    while (x < w - 1 && body(PixelAt(x, y)))
        ++x;
    const Pixel rim = PixelAt(x + 2, y);
    EXPECT_GT(rim.r, 180) << "just outside the silhouette " << Describe(rim);
    EXPECT_GT(rim.g, 150) << Describe(rim);
    EXPECT_LT(rim.b, 90) << Describe(rim);

    // The ghosts: red-tinted copies of the body behind the player, where the plain floor is green.
    DashEffect* trail = c->_dashEffect.Get();
    ASSERT_NE(trail, nullptr);
    ASSERT_GT(trail->ActiveEmitters(), 1);
    // The youngest ghost clear of the player's body (older ones have faded further).
    DashEffect* ghost = nullptr;
    const float behind = c->transform().position().z - 1.f;
    for (DashEffect* d : trail->PoolRoot()->gameObject().GetComponentsInChildren<DashEffect>())
        if (d->transform().position().z < behind &&
            (!ghost || d->transform().position().z > ghost->transform().position().z))
            ghost = d;
    ASSERT_NE(ghost, nullptr) << "a ghost well behind the player";
    const Vector3 ghostAt = ghost->transform().position() + Vector3(0, 0.75f, 0);
    const Pixel tinted = At(ghostAt);
    trail->StopEmitting();
    Shoot();
    const Pixel plain = At(ghostAt);
    EXPECT_GT(tinted.r - tinted.g, plain.r - plain.g + 10)
        << "ghost " << Describe(tinted) << " over floor " << Describe(plain);
}

} // namespace
} // namespace player_test
