/*
 * Runs a DashEffect trail inside the game scene and checks the pool of ghost copies it owns: how
 * the pool is filled, drawn from, refilled, capped and destroyed. Each test calls StartOn, then
 * MakeTrail, which builds the model and the trail and runs one frame so that the pool exists. A
 * changed coolDown needs one more frame before StartEmitting to take effect. Time then moves with
 * Advance, and results are read both from the owner's counters and from the real objects that
 * Ghosts finds under the pool root.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "player/tests/PlayerFixture.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// A trail owner on its own small object beside a two-part model, in the running game scene.
class DashEffectTest : public PlayerTest {
protected:
    // Each call replaces `model`, but the earlier model and trail stay in the scene, so a test can
    // compare two trails.
    DashEffect* MakeTrail(int prewarm = 8, int max = 24, float duration = 0.5f) {
        model = engine::GameObject::Create("Model");
        model->transform().SetPosition({1, 0, 2});
        for (const auto& [name, type, y] : {std::tuple{"Body", engine::PrimitiveType::Capsule, 0.75f},
                                            {"Head", engine::PrimitiveType::Sphere, 1.5f}}) {
            engine::GameObject* go = Child(*model, name);
            go->transform().SetLocalPosition({0, y, 0});
            go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMeshes::Shared(type));
            go->AddComponent<engine::MeshRenderer>();
        }
        engine::GameObject* go = engine::GameObject::Create("Trail");
        // Kept inactive until the fields below are set, so that the trail does not wake with an
        // empty skin and default pool sizes.
        go->SetActive(false);
        go->transform().SetPosition({1, 0, 2});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // The system gives one still particle: a burst of one, no steady rate, no speed and no
        // radius. Its lifetime equals the duration, so the particle lasts as long as the system
        // that decides when the ghost goes back.
        ps->loop = false;
        ps->playOnAwake = false;
        ps->duration = ps->startLifetime = duration;
        ps->startSpeed = ps->shapeRadius = 0.f;
        ps->rateOverTime = 0.f;
        ps->maxParticles = 1;
        ps->bursts = {engine::ParticleBurst{}};
        ps->bursts[0].count = 1;
        go->AddComponent<engine::ParticleSystemRenderer>();
        DashEffect* d = go->AddComponent<DashEffect>();
        d->skin = model;
        d->poolPrewarmCount = prewarm;
        d->poolMaxCount = max;
        go->SetActive(true);
        // The pool is made during this frame; tests read PoolRoot right after MakeTrail returns.
        Step();
        return d;
    }
    // Walks the pool's real objects, so the owner's counters can be checked against them. Without
    // a pool root the result is empty.
    static std::vector<DashEffect*> Ghosts(const DashEffect& owner, bool activeOnly) {
        std::vector<DashEffect*> out;
        if (!owner.PoolRoot())
            return out;
        // The argument `true` includes inactive objects; waiting ghosts are inactive and would be
        // missed otherwise.
        for (DashEffect* g : owner.PoolRoot()->gameObject().GetComponentsInChildren<DashEffect>(true))
            if (!activeOnly || g->gameObject().activeSelf())
                out.push_back(g);
        return out;
    }
    engine::GameObject* model = nullptr;
};

TEST_F(DashEffectTest, ThePoolIsPrewarmedUnderTrashWithHiddenCopies) {
    StartOn();
    DashEffect* trail = MakeTrail(8, 24);
    ASSERT_NE(trail->PoolRoot(), nullptr);
    EXPECT_EQ(trail->PoolRoot()->gameObject().name(), "Trail_Pool");
    EXPECT_EQ(trail->PoolRoot()->parent(), game->trash());
    EXPECT_EQ(trail->AvailableEmitters(), 8);
    const auto ghosts = Ghosts(*trail, false);
    ASSERT_EQ(ghosts.size(), 8u);
    for (DashEffect* g : ghosts) {
        EXPECT_TRUE(g->IsPoolInstance());
        EXPECT_FALSE(g->gameObject().activeSelf());
        EXPECT_EQ(g->AvailableEmitters(), 0) << "copies make no pool of their own";
    }
    EXPECT_FALSE(trail->IsPoolInstance());
    // A second trail asks for 30 copies with a maximum of 24 and gets 24.
    EXPECT_EQ(MakeTrail(30, 24)->AvailableEmitters(), 24) << "prewarm is capped at the maximum";
}

TEST_F(DashEffectTest, EmittingSpawnsAGhostEveryCoolDownAndReusesThePool) {
    StartOn();
    DashEffect* trail = MakeTrail(8, 24);
    trail->coolDown = 0.1f;
    trail->SetColor({0.7f, 0, 0, 0.2f});
    Step(); // not emitting: the interval takes the new cool-down
    trail->StartEmitting();
    // Spawns fall near 0.1, 0.2 and 0.3 s; 0.35 s stops halfway to the fourth, so frame rounding
    // cannot change the count.
    Advance(0.35);
    const auto shown = Ghosts(*trail, true);
    EXPECT_EQ(shown.size(), 3u) << "one per 0.1 s";
    EXPECT_EQ(trail->ActiveEmitters(), 3);
    for (DashEffect* g : shown) {
        EXPECT_EQ(g->GetComponent<engine::ParticleSystem>()->startColor, engine::Color(0.7f, 0, 0, 0.2f));
        // The sum is 1 for a playing system with one particle and for a stopped one with none; a
        // playing system without a particle gives 0 and fails.
        EXPECT_EQ(g->GetComponent<engine::ParticleSystem>()->particleCount() +
                      (g->GetComponent<engine::ParticleSystem>()->isPlaying() ? 0 : 1),
                  1)
            << "a single particle";
    }
    // A ghost lives 0.5 s and one starts each 0.1 s, so about five are out at once, six with
    // rounding. That stays under the eight prewarmed copies, so no new one is needed.
    Advance(2.0);
    EXPECT_EQ(Ghosts(*trail, false).size(), 8u) << "ghosts that went back are reused, none made";
    EXPECT_LE(trail->ActiveEmitters(), 6);
    // Clearing the flag only ends spawning. Ghosts already out run to their end, hence a wait of
    // 0.6 s, longer than the 0.5 s duration.
    trail->emit = false;
    Advance(0.6);
    EXPECT_EQ(trail->ActiveEmitters(), 0) << "each returns after the particle system's duration";
    EXPECT_EQ(trail->AvailableEmitters(), 8);
}

TEST_F(DashEffectTest, AGhostBakesTheModelsCurrentPoseIntoItsParticleMesh) {
    StartOn();
    DashEffect* trail = MakeTrail(1, 4);
    // The single pooled ghost was made before this move, so a mesh baked at prewarm time would
    // still have the head at 1.5 and fail the height check.
    model->transform().GetChild(1)->SetLocalPosition({0, 2.5f, 0}); // the head moved
    trail->coolDown = 0.05f;
    Step();
    trail->StartEmitting();
    Advance(0.07);
    const auto shown = Ghosts(*trail, true);
    ASSERT_EQ(shown.size(), 1u);
    const auto& mesh = shown[0]->GetComponent<engine::ParticleSystemRenderer>()->mesh;
    ASSERT_NE(mesh, nullptr);
    const size_t expected =
        engine::PrimitiveMeshes::Shared(engine::PrimitiveType::Capsule)->vertices().size() +
        engine::PrimitiveMeshes::Shared(engine::PrimitiveType::Sphere)->vertices().size();
    EXPECT_EQ(mesh->vertices().size(), expected);
    // The head's centre is at 2.5 and its sphere reaches 0.5 above it, which gives 3. Trail and
    // model stand at the same position, so model heights carry over to the ghost's space.
    EXPECT_NEAR(mesh->bounds().max().y, 3.f, 0.05f)
        << "the head's top at its current place, in the ghost's space";
    EXPECT_EQ(shown[0]->transform().position(), trail->transform().position());
}

TEST_F(DashEffectTest, StoppingRecallsEveryGhostAtOnceAndStopsSpawning) {
    StartOn();
    // A duration of 5 s outlasts the whole test, so ghosts can only disappear through the recall.
    DashEffect* trail = MakeTrail(4, 24, 5.f);
    trail->coolDown = 0.1f;
    Step();
    trail->StartEmitting();
    Advance(0.5);
    ASSERT_EQ(trail->ActiveEmitters(), 4);
    trail->StopEmitting();
    EXPECT_FALSE(trail->IsEmitting());
    // No frame runs between StopEmitting and these checks: the recall has to be complete when the
    // call returns.
    EXPECT_EQ(trail->ActiveEmitters(), 0);
    EXPECT_TRUE(Ghosts(*trail, true).empty()) << "hidden at once";
    EXPECT_EQ(trail->AvailableEmitters(), 4);
    Advance(1.0);
    EXPECT_TRUE(Ghosts(*trail, true).empty());
}

TEST_F(DashEffectTest, ABurstBeyondTheMaximumIsDestroyedOnReturn) {
    StartOn();
    DashEffect* trail = MakeTrail(2, 2, 5.f);
    trail->coolDown = 0.05f;
    Step();
    trail->StartEmitting();
    Advance(0.28);
    EXPECT_GE(trail->ActiveEmitters(), 4) << "a burst makes more than the pool holds";
    trail->StopEmitting();
    // Surplus ghosts are destroyed, not pooled; this frame lets the destruction finish before the
    // children are counted.
    Step();
    EXPECT_EQ(trail->AvailableEmitters(), 2);
    EXPECT_EQ(Ghosts(*trail, false).size(), 2u);
}

TEST_F(DashEffectTest, TheTrailWorksAcrossTwoLevelBuilds) {
    StartOn();
    DashEffect* trail = MakeTrail(3, 24, 5.f);
    trail->coolDown = 0.1f;
    // The second pass proves that a pool made again after a reset can itself be lost and replaced.
    for (int build = 0; build < 2; ++build) {
        game->Reset(); // destroys "Trash" with the pool root
        Step();
        EXPECT_EQ(trail->PoolRoot(), nullptr) << build;
        trail->StartEmitting();
        Advance(0.25);
        ASSERT_NE(trail->PoolRoot(), nullptr) << "made again when missing";
        EXPECT_EQ(trail->ActiveEmitters(), 2) << build;
        trail->StopEmitting();
        EXPECT_TRUE(Ghosts(*trail, true).empty()) << build;
    }
}

TEST_F(DashEffectTest, DestroyingTheOwnerDestroysItsPool) {
    StartOn();
    DashEffect* trail = MakeTrail(3, 24);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle. The pool
    // hangs under the trash, not under the trail, so it does not go with the owner's children; the
    // owner has to destroy it.
    engine::Ref<engine::Transform> root = trail->PoolRoot();
    engine::Destroy(&trail->gameObject());
    Step();
    EXPECT_FALSE(root);
}

} // namespace
} // namespace player_test
