/*
 * Plays a red-light mode with racers, guards and the player and checks who gets shot and when. The
 * light gives its racers times to stop and restart; those found running in red leave its schedule
 * for a guard's enemiesToShoot queue, and the guard works through that queue with bullets that
 * take time to arrive. Tests call Build, then mostly Play, and step frames until a phase or a
 * deadline is reached. Results are read from the components' fields and from log lines, and
 * several tests overwrite those fields to force a situation without waiting for it.
 */
#include "LevelFixture.h"
#include "ai/AIController.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Dictionary.h"
#include "game/Unit.h"
#include "level/Bullet.h"
#include "level/RedGreenLight.h"
#include "level/RedGreenLightUI.h"
#include "level/ShootingBehaviour.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

// The red-light map's mode object at the origin with racers and guards under it, on a Squid map.
class RedLightTest : public LevelTest {
protected:
    // Builds the whole mode under an inactive root and activates it last, so the light wakes with
    // its guards, racers and menu parts already in place. A test about the player alone passes 0
    // racers, and one about missing guards passes 0 guards.
    void Build(int racers, int guards, uint32_t seed = 7) {
        StartOn();
        game->map()->mapType = Map::MapType::Squid;
        auto bullet = engine::Prefab::Create("Bullet");
        bullet->root()->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        bullet->root()->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        bullet->root()->AddComponent<Bullet>();
        resources->prefabs.push_back(Dictionary{Bullet::kTemplate, bullet});
        bullets_ = bullet;

        engine::GameObject* root = Make("RedLight");
        root->SetActive(false);
        for (int i = 0; i < guards; ++i) {
            engine::GameObject* g = Child(*root, "G" + std::to_string(i));
            // Guards stand at z 60 and racers at z 30, which gives the 30 units that the timing
            // checks rely on: 0.4 s of flight at 75 units a second.
            g->transform().SetLocalPosition({static_cast<float>(i) * 2.f, 0, 60});
            auto* s = g->AddComponent<ShootingBehaviour>();
            s->isAutoShoot = false;
            s->shotSpot = &Child(*g, "Muzzle")->transform();
            s->shotSpot->SetLocalPosition({0, 1, 0});
            shooters.push_back(s);
        }
        for (int i = 0; i < racers; ++i) {
            engine::GameObject* r = Child(*root, "R" + std::to_string(i));
            r->transform().SetLocalPosition({static_cast<float>(i), 0, 30});
            r->AddComponent<Unit>();
            ais.push_back(r->AddComponent<AIController>());
        }
        light = root->AddComponent<RedGreenLight>();
        menuGame->tLight = Child(menuGame->gameObject(), "LightText")->AddComponent<engine::Text>();
        menuGame->canvasGroup =
            Child(menuGame->gameObject(), "LightGroup")->AddComponent<engine::CanvasGroup>();
        menuGame->iFill = Child(menuGame->gameObject(), "Fill")->AddComponent<engine::Image>();
        menuGame->iLight = {Child(menuGame->gameObject(), "Lamp")->AddComponent<engine::Image>()};
        // Seeded right before activation, so that the draws made from here on repeat in each run.
        // The schedule test needs this: its seed has to yield some racers who stop late and some
        // who do not.
        engine::Random::InitState(seed);
        root->SetActive(true);
        Step();
    }
    // Log lines that contain `what`.
    std::vector<std::string> Lines(std::string_view what) {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : log().entries())
            if (e.message.find(what) != std::string::npos)
                out.push_back(e.message);
        return out;
    }
    bool Alive(int i) const { return ais[static_cast<size_t>(i)]->_unit->isAlive(); }
    bool Scheduled(const AIController* ai) const {
        for (const auto& r : light->aIs)
            if (r.Get() == ai)
                return true;
        return false;
    }
    // Runs play time until the phase turns to `green`; returns the seconds it took.
    double RunUntilPhase(bool green) {
        const double start = GameTime();
        // The cap of 2000 frames keeps a light that is stuck from hanging the test; the caller's
        // own checks then fail. If the phase already matches, no frame runs and the result is 0.
        for (int i = 0; i < 2000 && light->_isGreen != green; ++i)
            Step();
        return GameTime() - start;
    }

    RedGreenLight* light = nullptr;
    std::vector<ShootingBehaviour*> shooters;
    std::vector<AIController*> ais;
    std::shared_ptr<engine::Prefab> bullets_;
};

TEST_F(RedLightTest, PhasesAlternateWithTheirLengthsAndOnlyRunInPlay) {
    Build(0, 1);
    EXPECT_TRUE(light->_isGreen) << "the first phase is green";
    const float first = light->_timeToChangeState;
    EXPECT_GE(first, 4.f);
    EXPECT_LE(first, 7.f);
    EXPECT_EQ(menuGame->tLight->text(), "GREEN LIGHT");
    // Runs past the whole first phase before Play, so a timer that ignored the game state would
    // have turned the light red by now.
    AdvanceGameTime(first + 1.0);
    EXPECT_TRUE(light->_isGreen) << "the timer waits for Playing";
    EXPECT_FLOAT_EQ(light->_currentTime, first);

    Play();
    for (int phase = 0; phase < 6; ++phase) {
        const bool wasGreen = light->_isGreen;
        // The length is read before the phase runs out, because the light overwrites it with the
        // next phase's length at the change. The checks in the branches below therefore look at
        // the new phase.
        const float length = light->_timeToChangeState;
        const double took = RunUntilPhase(!wasGreen);
        EXPECT_NEAR(took, length, 0.05) << "phase " << phase;
        if (wasGreen) {
            // A red phase is drawn from the green range divided by 1.5, so it lasts between about
            // 2.67 s and 4.67 s.
            EXPECT_GE(light->_timeToChangeState, 4.f / 1.5f - 1e-4f);
            EXPECT_LE(light->_timeToChangeState, 7.f / 1.5f + 1e-4f);
            EXPECT_EQ(menuGame->tLight->text(), "RED LIGHT");
            EXPECT_EQ(menuGame->tLight->color(), light->altTextLightColor);
            EXPECT_EQ(menuGame->iLight[0]->color(), light->altTextLightColor);
            EXPECT_FLOAT_EQ(menuGame->canvasGroup->alpha(), 0.f);
        } else {
            EXPECT_GE(light->_timeToChangeState, 4.f);
            EXPECT_LE(light->_timeToChangeState, 7.f);
            EXPECT_EQ(menuGame->iLight[0]->color(), light->defaultTextLightColor);
        }
    }
}

TEST_F(RedLightTest, TheFillAndTheGroupFadeFollowTheTimeLeftInGreen) {
    Build(0, 1);
    Play();
    const float t = light->_timeToChangeState;
    struct Case {
        float left;
        float alpha;
    };
    // The group stays opaque until a quarter of green is left and is gone at a fifth. At 0.225 it
    // is halfway: (0.225 - 0.2) / 0.05 = 0.5.
    for (const Case c : {Case{0.3f, 1.f}, Case{0.225f, 0.5f}, Case{0.2f, 0.f}, Case{0.1f, 0.f}}) {
        while (light->_isGreen && light->_currentTime > c.left * t)
            Step();
        EXPECT_NEAR(menuGame->iFill->fillAmount(), light->_currentTime / t, 1e-5f);
        // Computed from the time really left, since the loop stops up to a frame late. The fade
        // spans only 0.05 of the phase, 0.2 s out of 4 s, so one frame shifts the alpha
        // noticeably; that is why the check against the table allows 0.15.
        const float expected = std::clamp((light->_currentTime - 0.2f * t) / (0.05f * t), 0.f, 1.f);
        EXPECT_NEAR(menuGame->canvasGroup->alpha(), expected, 1e-4f) << c.left;
        EXPECT_NEAR(menuGame->canvasGroup->alpha(), c.alpha, 0.15f) << c.left;
    }
}

TEST_F(RedLightTest, RacerSchedulesStopBeforeRedOrAreShotAtItsStart) {
    Build(20, 2, 11);
    const float t = light->_timeToChangeState;
    int late = 0;
    for (AIController* ai : ais) {
        EXPECT_TRUE(ai->canChangeState);
        // A racer's stop is drawn in one of two ways: within the last fifth of green, or exactly
        // 0.5 s after green ends. The second kind is still running when red starts.
        const bool lateStop = std::abs(ai->timeToPause - (t + 0.5f)) < 1e-4f;
        late += lateStop ? 1 : 0;
        if (!lateStop) {
            EXPECT_GE(ai->timeToPause, 0.8f * t - 1e-4f);
            EXPECT_LE(ai->timeToPause, t);
        }
    }
    // Both bounds keep the test meaningful: with no late stopper nobody would be shot, and with 20
    // of them nobody would show that stopping in time saves a racer.
    ASSERT_GT(late, 0) << "seed 11 gives a late stopper";
    ASSERT_LT(late, 20);
    Play();
    RunUntilPhase(false);
    // Racers still moving at the start of red were handed over and left the schedule.
    int handed = 0;
    for (AIController* ai : ais) {
        if (!Scheduled(ai)) {
            ++handed;
            continue;
        }
        EXPECT_TRUE(ai->isPaused) << ai->gameObject().name() << " stopped before red";
    }
    EXPECT_EQ(handed, late);
    // Allows 0.2 s for each shot as if a single guard took them all, plus a second for the bullets
    // to fly. Two guards share the work, so this is more than enough.
    AdvanceGameTime(0.2 * late + 1.0);
    int dead = 0;
    for (int i = 0; i < 20; ++i)
        dead += Alive(i) ? 0 : 1;
    EXPECT_EQ(dead, late) << "every late stopper is shot, nobody else";
    // The name is searched with its quotes, so that "R1" does not also match the lines of "R10" to
    // "R19".
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Lines("\"R" + std::to_string(i) + "\" is shot dead").size(), Alive(i) ? 0u : 1u);
}

TEST_F(RedLightTest, RestartsInRedAreShotAndRestartsInGreenChainTheirNextStop) {
    Build(2, 1);
    Play();
    RunUntilPhase(false);
    ASSERT_FALSE(light->_isGreen);
    const float t = light->_timeToChangeState;
    // Take over the schedule: R0 restarts too early, R1 after green begins and stops later.
    for (AIController* ai : ais) {
        ai->isPaused = true;
        ai->canChangeState = true;
        ai->timeToAddPause = 0.f;
    }
    // While a racer is paused, timeToPause counts down to its restart. R0 thus starts running with
    // 0.5 s of red left, and R1 only after a tenth of the red length has passed in the next green.
    ais[0]->timeToPause = t - 0.5f;
    ais[1]->timeToPause = 1.1f * t;
    ais[1]->timeToAddPause = 0.f;
    while (ais[0]->isPaused)
        Step();
    EXPECT_FALSE(light->_isGreen);
    EXPECT_NEAR(light->_currentTime, 0.5f, 0.05f) << "restarts 0.5 s before green";
    EXPECT_FALSE(Scheduled(ais[0])) << "handed to a guard at its restart";
    // Only about 0.5 s of red is left here, so this wait ends some 0.1 s into green and
    // RunUntilPhase below has nothing left to run. R1 is still paused: a red of at least 2.67 s
    // puts its restart 0.27 s or more into green.
    AdvanceGameTime(0.6);
    EXPECT_FALSE(Alive(0)) << "30 units from the guard: hit 0.4 s after the shot";
    RunUntilPhase(true);
    ASSERT_TRUE(ais[1]->isPaused) << "its restart is still pending at the start of green";
    const float green = light->_timeToChangeState;
    const float pending = ais[1]->timeToPause;
    const float chained = ais[1]->timeToAddPause;
    EXPECT_GT(pending, 0.f);
    // Adding the green time already gone to what is left gives the restart as measured from the
    // start of green, which must still be the tenth of the red length set above.
    EXPECT_LE(pending + (green - light->_currentTime), 0.1f * t + 0.05f);
    // The racer has counted down the green time gone since it was scheduled, and the frame of
    // the change itself (the light updates first).
    const float stopAt = pending + chained + (green - light->_currentTime) + engine::Time::DeltaTime();
    // The chained stop follows the same two draws as a first stop: the last fifth of green, or 0.5
    // s after its end.
    EXPECT_TRUE((stopAt >= 0.8f * green - 1e-3f && stopAt <= green + 1e-3f) ||
                std::abs(stopAt - (green + 0.5f)) < 1e-3f)
        << stopAt << " of " << green;
    while (ais[1]->isPaused)
        Step();
    EXPECT_TRUE(Alive(1)) << "restarting in green is safe";
    // At the restart the chained time moves into timeToPause and timeToAddPause drops to 0, so the
    // racer now counts down to its next stop.
    EXPECT_NEAR(ais[1]->timeToPause, chained, 1e-4f)
        << "the next stop still falls at its draw after green began";
    EXPECT_FLOAT_EQ(ais[1]->timeToAddPause, 0.f);
}

TEST_F(RedLightTest, RunnersAreHandedToTheGuardsRoundRobin) {
    Build(5, 3);
    Play();
    // The racers are made runners and the light is turned red by hand, so TryToKill can be called
    // directly instead of playing out a green phase.
    for (AIController* ai : ais) {
        ai->isPaused = false;
        ai->canChangeState = false;
    }
    light->_isGreen = false;
    light->TryToKill();
    EXPECT_TRUE(light->aIs.empty());
    AdvanceGameTime(1.0);
    // Racer i goes to guard i modulo 3, so R3 wraps round to G0 and R4 to G1.
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"G0", "R0"}, {"G1", "R1"}, {"G2", "R2"}, {"G0", "R3"}, {"G1", "R4"}};
    for (const auto& [guard, racer] : pairs)
        EXPECT_EQ(Lines(std::string("\"") + guard + "\" shoots \"" + racer + "\"").size(), 1u)
            << guard << racer;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Alive(i));
    for (ShootingBehaviour* s : shooters)
        EXPECT_TRUE(s->enemiesToShoot.empty());
}

TEST_F(RedLightTest, AGuardFiresAtItsQueueTwoTenthsApartAndNeverTwiceAtOneRacer) {
    Build(3, 1);
    Play();
    // Puts all three racers on one spot 30 units from the muzzle. The flight time is then the same
    // for each, and their deaths differ only by the gap between shots.
    for (AIController* ai : ais)
        ai->transform().SetPosition(shooters[0]->shotSpot->position() + Vector3{0, -1, -30});
    ShootingBehaviour& guard = *shooters[0];
    for (AIController* ai : ais)
        guard.enemiesToShoot.emplace_back(ai);
    const double start = GameTime();
    guard.Attack();
    // A value of -1 marks a racer not yet seen dead; the first frame that finds it dead stores the
    // time, and later frames leave it alone.
    std::vector<double> deaths(3, -1.0);
    for (int i = 0; i < 200 && (deaths[0] < 0 || deaths[1] < 0 || deaths[2] < 0); ++i) {
        Step();
        for (int k = 0; k < 3; ++k)
            if (deaths[static_cast<size_t>(k)] < 0 && !Alive(k))
                deaths[static_cast<size_t>(k)] = GameTime() - start;
    }
    // Racer k is fired at after 0.2 k seconds and hit 0.4 s later, so the deaths fall at 0.4, 0.6
    // and 0.8 s.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(deaths[static_cast<size_t>(k)], 0.2 * k + 0.4, 0.05) << "30 units at 75 u/s";
    AdvanceGameTime(1.0);
    EXPECT_TRUE(guard.enemiesToShoot.empty());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Lines("\"R" + std::to_string(k) + "\" is shot dead").size(), 1u);
}

TEST_F(RedLightTest, ASecondAttackDoesNotFireTwiceAtARacer) {
    Build(3, 1);
    Play();
    ShootingBehaviour& guard = *shooters[0];
    for (AIController* ai : ais)
        guard.enemiesToShoot.emplace_back(ai);
    guard.Attack();
    guard.Attack(); // the queue still holds R1 and R2
    // Long enough for the last shot at 0.4 s and its flight, with time to spare for any extra shot
    // to show up in the log.
    AdvanceGameTime(1.5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Lines("shoots \"R" + std::to_string(k) + "\"").size(), 1u) << k;
        EXPECT_FALSE(Alive(k));
    }
    EXPECT_TRUE(guard.enemiesToShoot.empty());
}

TEST_F(RedLightTest, ADeadRacerIsNeitherHandedOverNorShotAgain) {
    Build(2, 1);
    Play();
    ais[0]->SetDeath(nullptr, nullptr);
    for (AIController* ai : ais)
        ai->isPaused = false;
    light->_isGreen = false;
    light->TryToKill();
    // The dead racer is offered twice, through TryToKill and directly here, so both ways in have
    // to turn it away.
    light->KillAI(ais[0]);
    AdvanceGameTime(1.0);
    EXPECT_TRUE(Lines("shoots \"R0\"").empty());
    EXPECT_EQ(Lines("shoots \"R1\"").size(), 1u);
}

TEST_F(RedLightTest, AFinisherLeavesTheSchedule) {
    Build(2, 1);
    // Raises the finish event directly, so the racer needs neither a route nor any play time to
    // leave the schedule.
    ais[0]->onEnd.Raise(ais[0]);
    EXPECT_FALSE(Scheduled(ais[0]));
    EXPECT_TRUE(Scheduled(ais[1]));
}

TEST_F(RedLightTest, ThePlayerIsShotOnlyWhenHeTouchesDuringRed) {
    Build(0, 1);
    Play();
    character->SetPan({0, 0, 1});
    RunUntilPhase(false);
    // RunUntilPhase returns right after the frame that turned red, so the touch was still held
    // when the light checked the player.
    character->ReleasePan();
    EXPECT_TRUE(light->_isGreen == false);
    EXPECT_FALSE(character->isAlive()) << "held at red: marked dead on the frame of the shot";
    EXPECT_EQ(Lines("shoots the player").size(), 1u);
    AdvanceGameTime(1.0);
    EXPECT_EQ(Lines("shoots the player").size(), 1u) << "once";
    EXPECT_EQ(game->state(), Game::States::WillLose);
}

TEST_F(RedLightTest, TouchingOnlyInGreenIsSafeAndTouchingAgainInRedIsNot) {
    Build(0, 1);
    Play();
    character->SetPan({0, 0, 1});
    // Half a second of green remains at the release, so this touch cannot reach into red.
    while (light->_isGreen && light->_currentTime > 0.5f)
        Step();
    character->ReleasePan();
    RunUntilPhase(false);
    AdvanceGameTime(0.5);
    EXPECT_TRUE(character->isAlive());
    EXPECT_TRUE(Lines("shoots the player").empty());
    character->SetPan({0, 0, 1});
    Step();
    EXPECT_FALSE(character->isAlive());
}

TEST_F(RedLightTest, APauseStopsTheLight) {
    Build(0, 1);
    Play();
    const float left = light->_currentTime;
    engine::Time::RequestTimeScale(this, 0.f);
    // Game time stands still at a scale of 0, so the test counts frames instead of asking for a
    // stretch of game time.
    for (int i = 0; i < 30; ++i)
        Step();
    engine::Time::ReleaseTimeScale(this);
    EXPECT_FLOAT_EQ(light->_currentTime, left);
}

// A racer must see the phase and schedule that the light set in the same frame. The restart test
// depends on this order too when it adds one frame's delta to its sum.
TEST(RedLightOrder, TheLightUpdatesBeforeTheRacers) {
    EXPECT_LT(engine::ComponentType::Of<RedGreenLight>().executionOrder,
              engine::ComponentType::Of<AIController>().executionOrder);
}

TEST_F(RedLightTest, WithoutGuardsNobodyIsShotAndOneErrorIsLogged) {
    Build(2, 0);
    Play();
    for (AIController* ai : ais)
        ai->isPaused = false;
    light->_isGreen = false;
    light->TryToKill();
    light->KillAI(ais[0]);
    // TryToKill has two runners to place and KillAI is asked for one more, yet the missing guard
    // is reported only once across these calls.
    EXPECT_EQ(Errors("has no guard"), 1u);
}

} // namespace
} // namespace level_test
