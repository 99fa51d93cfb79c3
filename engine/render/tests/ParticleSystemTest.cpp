/*
 * Drives a ParticleSystem on a simulated clock and checks its particle count and its playing,
 * emitting and stopped states. Each test builds a system, sets its fields, starts it with Play,
 * Emit or activation, then moves time on with Advance before looking at the results. Most tests
 * start from a silenced system, so the particles counted come from what the test itself asks for.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing::EngineTest {
protected:
    // Returns a stopped, empty system with no emission rate. The Stop call clears whatever the
    // automatic start produced, and a test that wants continuous emission must set rateOverTime
    // again.
    ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent)
            go->transform().SetParent(parent, false);
        auto* ps = go->AddComponent<ParticleSystem>(); // plays at once: it is enabled while added
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->playOnAwake = false;
        ps->rateOverTime = 0.f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitWorksWithoutPlayingAndParticlesDie) {
    ParticleSystem* ps = Make("Hit");
    ps->startLifetime = 0.5f;
    ps->Emit(3 + 2 * 2);
    EXPECT_EQ(ps->particleCount(), 7);
    EXPECT_FALSE(ps->isPlaying());
    // With a lifetime of 0.5 s, the particles are 0.25 s old at the first check and 0.75 s old at
    // the second.
    Advance(0.25);
    EXPECT_EQ(ps->particleCount(), 7);
    Advance(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, RateOverTimeAndBursts) {
    ParticleSystem* ps = Make("Smoke");
    ps->rateOverTime = 15.f;
    // Outlives the two simulated seconds, so no particle dies and the count measures emission
    // alone.
    ps->startLifetime = 100.f;
    ps->duration = 10.f;
    ps->bursts = {{0.f, 20, 1, 0.01f}, {0.5f, 5, 2, 0.25f}};
    ps->Play();
    Advance(1.0);
    // 15/s for a second, the first burst at 0 and both repeats of the second (0.5 and 0.75).
    EXPECT_NEAR(ps->particleCount(), 15 + 20 + 10, 1);
    ps->rateOverTime = 0.f; // tweened down, as the wind does
    const int before = ps->particleCount();
    // Both bursts are spent and the 10 s loop does not restart here, so a zero rate must leave the
    // count unchanged.
    Advance(1.0);
    EXPECT_EQ(ps->particleCount(), before);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem* ps = Make("Shells");
    ps->loop = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.2f;
    ps->rateOverTime = 20.f;
    ps->Play();
    Advance(0.3);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Advance(0.25);
    EXPECT_FALSE(ps->isEmitting());
    // Emission ended at 0.5 s, and the last particles live 0.2 s more, to about 0.7 s. At 0.85 s
    // none is left, and only then does the system count as stopped.
    Advance(0.3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildren) {
    ParticleSystem* wind = Make("Wind");
    ParticleSystem* gust = Make("Gust", &wind->transform());
    wind->Play();
    EXPECT_TRUE(gust->isPlaying());
    wind->Emit(4);
    gust->Emit(2);
    wind->Stop();
    EXPECT_FALSE(gust->isPlaying());
    EXPECT_EQ(gust->particleCount(), 2); // stopping keeps the live ones
    wind->Clear();
    EXPECT_EQ(wind->particleCount(), 0);
    EXPECT_EQ(gust->particleCount(), 0);
    gust->Emit(1);
    wind->Clear(false);
    EXPECT_EQ(gust->particleCount(), 1);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("Boost");
    // Deactivated before the component is added, so that activation is what starts it.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Advance(0.5);
    EXPECT_GT(ps->particleCount(), 0);
}

} // namespace
} // namespace engine
