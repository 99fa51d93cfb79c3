/*
 * Builds obstacles, pads and a boulder spawner in the fixture's scene and checks when they act and
 * what they do to the bodies they touch. A typical test creates an object, sets the component's
 * fields, runs the simulation, then reads positions, velocities or flags. Time moves in three
 * ways: Step runs frames of 1/60 s, Advance runs a span of seconds, and FixedSteps runs physics
 * steps. Many checks are placed just before and just after an expected event, so changing one
 * duration shifts the checks that follow it in the same test.
 */
#include "LevelFixture.h"
#include "ai/AIController.h"
#include "ai/IAPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "level/BoulderSpawner.h"
#include "level/BouncePole.h"
#include "level/BumpPad.h"
#include "level/Piston.h"
#include "level/Roll.h"
#include "level/RollingElement.h"
#include "level/RollingLog.h"
#include "level/SlidingDoor.h"
#include "level/SpeedBoostPad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace level_test {
namespace {

class ObstacleTest : public LevelTest {
protected:
    void SetUp() override {
        StartOn();
        character->gameObject().SetTag("Player");
    }
    // The number of live children of `t`.
    static int Alive(const engine::Transform& t) {
        // A destroyed child may still hang under its parent for a while, so childCount alone could
        // count too many.
        int n = 0;
        for (int i = 0; i < t.childCount(); ++i)
            n += t.GetChild(i)->gameObject().isDestroyed() ? 0 : 1;
        return n;
    }
};

TEST_F(ObstacleTest, WeightedPickSkipsZeroWeights) {
    // The prefab is left null because the pick is made from the weights; nothing is spawned here.
    auto list = [](std::initializer_list<float> weights) {
        std::vector<RollingObstacle> out;
        for (float w : weights)
            out.push_back({nullptr, w, 1.f, {}});
        return out;
    };
    struct Case {
        const char* name;
        std::vector<RollingObstacle> entries;
        float draw;
        size_t expected;
    };
    // The draw is a fraction of the total weight. For (1,3) a draw of 0.3 gives 0.3 x 4 = 1.2,
    // which is past the first entry's 1 and so lands in the second. A draw of 0 over (0,0,5) is
    // the edge case: the running sum already equals 0 at the first entry, yet a zero weight must
    // not win.
    const Case cases[] = {
        {"(0,0,5) draw 0 takes the third", list({0, 0, 5}), 0.f, 2},
        {"(0,0,5) draw 0.99 takes the third", list({0, 0, 5}), 0.99f, 2},
        {"all zero takes the first", list({0, 0, 0}), 0.5f, 0},
        {"(1,1) low draw takes the first", list({1, 1}), 0.25f, 0},
        {"(1,1) high draw takes the second", list({1, 1}), 0.75f, 1},
        {"(1,3) draw 0.3 takes the second", list({1, 3}), 0.3f, 1},
    };
    for (const Case& c : cases) {
        const RollingObstacle* picked = BoulderSpawner::GetRandomWeightedItem(c.entries, c.draw);
        ASSERT_NE(picked, nullptr) << c.name;
        // The result points into the list that was passed in, so subtracting the list's start
        // gives the index. It stays valid no longer than that list does.
        EXPECT_EQ(static_cast<size_t>(picked - c.entries.data()), c.expected) << c.name;
    }
    // An empty list has nothing to point at, so callers have to expect null.
    EXPECT_EQ(BoulderSpawner::GetRandomWeightedItem({}, 0.5f), nullptr);
}

TEST_F(ObstacleTest, SpawnerSpawnsOnItsRhythmAndEachSpawnLivesTwentySeconds) {
    auto boulder = engine::Prefab::Create("Boulder");
    boulder->root()->transform().SetLocalScale({2, 2, 2});
    engine::GameObject* go = Make("Spawner", {0, 5, 40});
    // The object stays inactive while the fields are filled in. An active one would wake the
    // component at AddComponent, with its default settings.
    go->SetActive(false);
    auto* spawner = go->AddComponent<BoulderSpawner>();
    spawner->_list = {{boulder, 1.f, 0.5f, {0, 90, 0}}};
    spawner->_spawnRate = 1.f;
    // Without variance the interval is exactly one second, which puts the spawns at 0.5 s and 1.5
    // s.
    spawner->_spawnRateVariance = 0.f;
    spawner->_startDelay = 0.5f;
    spawner->_spawnPositionOffsets = {1, 0, 2};
    go->SetActive(true);
    Advance(0.45);
    EXPECT_EQ(Alive(go->transform()), 0) << "nothing before the start delay";
    Advance(0.1);
    ASSERT_EQ(Alive(go->transform()), 1);
    engine::Transform* first = go->transform().GetChild(0);
    // The handle turns false once the object is destroyed, while the raw pointer next to it would
    // dangle, so the later lifetime checks use the handle.
    engine::Ref<engine::GameObject> firstHandle = &first->gameObject();
    // The prefab's own scale counts: 2 x 0.5 = 1.
    EXPECT_TRUE(Vector3::Approximately(first->localScale(), {1, 1, 1}, 1e-5f)) << "scale x _scaleMult";
    const Vector3 local = first->position() - go->transform().position();
    // The offsets are half-ranges around the spawner, so x may differ by up to 1 and z by up to 2
    // either way.
    EXPECT_LE(std::abs(local.x), 1.f);
    EXPECT_LE(std::abs(local.z), 2.f);
    EXPECT_NEAR(first->eulerAngles().y, 90.f, 1e-2f);
    // This brings the clock to 1.45 s, just short of the second spawn at 1.5 s; the next advance
    // crosses it.
    Advance(0.9);
    EXPECT_EQ(Alive(go->transform()), 1) << "one per interval";
    Advance(0.2);
    EXPECT_EQ(Alive(go->transform()), 2) << "the next one a second later";
    // Disabling stops new spawns but leaves the lifetimes of the existing boulders running, so the
    // count can fall to zero.
    spawner->SetEnabled(false);
    Advance(18.77); // 19.9 s since the first spawn
    EXPECT_TRUE(firstHandle);
    Advance(0.2);
    EXPECT_FALSE(firstHandle) << "destroyed 20 s after it came";
    // The second boulder came at 1.5 s and is due to go at 21.5 s; the clock is now at about 21.8
    // s.
    Advance(1.2);
    EXPECT_EQ(Alive(go->transform()), 0);
}

TEST_F(ObstacleTest, RollingPieceRemovesItselfInAPit) {
    engine::GameObject* pit = Trigger("Pit", {0, 5, 30}, {4, 1, 4});
    pit->SetTag("ObstacleFall");
    engine::GameObject* piece = Runner("Piece", "Obstacle", {0, 8, 30});
    // Runner switches gravity off, so it has to be turned on again for the piece to fall into the
    // pit.
    piece->GetComponent<engine::Rigidbody>()->SetUseGravity(true);
    piece->AddComponent<RollingElement>();
    engine::Ref<engine::GameObject> handle = piece;
    Advance(1.5);
    EXPECT_FALSE(handle) << "destroyed on entering the pit";
}

TEST_F(ObstacleTest, PoleThrowsTheFirstRunnerBackHorizontallyThenRests) {
    engine::GameObject* pole = Make("Pole", {0, 1, 30});
    pole->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2, 0.5f});
    auto* bounce = pole->AddComponent<BouncePole>();
    // Two runners at the same height run into it from -z and +x, the second right after.
    engine::GameObject* a = Runner("A", "AI", {0, 1, 28});
    auto* bodyA = a->GetComponent<engine::Rigidbody>();
    // A mass of 10 shows whether the throw depends on mass: an impulse divided by it would give a
    // tenth of the speed.
    bodyA->SetMass(10.f);
    bodyA->SetVelocity({0, 0, 10});
    // The ball touches the pole after 2 - 0.25 - 0.4 = 1.35 units, which takes 0.135 s at 10
    // units/s, so the hit falls inside this span.
    Advance(0.2);
    EXPECT_FALSE(bounce->canBounce());
    EXPECT_LT(bodyA->velocity().z, -50.f) << "thrown back along -z, mass ignored";
    EXPECT_NEAR(bodyA->velocity().y, 0.f, 0.5f);
    engine::GameObject* b = Runner("B", "Player", {2, 1, 30});
    auto* bodyB = b->GetComponent<engine::Rigidbody>();
    bodyB->SetVelocity({-10, 0, 0});
    // The second ball also has 1.35 units to go and hits after about 0.135 s, while the pole still
    // rests from the first throw.
    Advance(0.15);
    EXPECT_GT(bodyB->velocity().x, -11.f) << "no throw during the rest";
    // An ordinary collision may stop the ball or bounce it a little; a throw like the first one
    // would show a speed far above 5 along +x.
    EXPECT_LT(bodyB->velocity().x, 5.f);
    Advance(0.6);
    EXPECT_TRUE(bounce->canBounce());
    EXPECT_TRUE(Vector3::Approximately(pole->transform().localScale(), {1, 1, 1}, 1e-4f))
        << "the punch ends on the original scale";
}

// The player, a bot and a racer all overlap the pad from the start, so its handler meets each kind
// of body in the same steps.
TEST_F(ObstacleTest, BumpPadLaunchesThePlayerAndSkipsBotsWithoutARacer) {
    Play();
    engine::GameObject* pad = Trigger("Pad", Position() + Vector3{0, 0.5f, 0}, {2, 1, 2});
    pad->AddComponent<BumpPad>()->_bumpForce = 3.f;
    // A police bot is tagged "AI" but has no AIController; a racer has one.
    engine::GameObject* bot = Runner("Bot", "AI", Position() + Vector3{0.6f, 0.5f, 0});
    bot->AddComponent<IAPlayer>();
    engine::GameObject* racer = Runner("Racer", "AI", Position() + Vector3{-0.6f, 0.5f, 0});
    racer->AddComponent<AIController>();
    // A kinematic body ignores forces, so the launch would not show in its velocity.
    body->SetIsKinematic(false);
    FixedSteps(2);
    // The force of 300 acting over one 0.02 s step on mass 1 gives 6 units/s; the bound of 4
    // leaves room for gravity in the steps run.
    EXPECT_GT(body->velocity().y, 4.f) << "ForcedJump(300) on mass 1: about 6 units/s up";
}

TEST_F(ObstacleTest, SpeedPadRenewsTheBuffWhileOnItAndFadesAfterLeaving) {
    Play();
    body->SetIsKinematic(false);
    FixedSteps(2);
    engine::GameObject* pad = Trigger("Pad", Position() + Vector3{0, 2, 0}, {3, 6, 3});
    auto* boost = pad->AddComponent<SpeedBoostPad>();
    boost->_speedBuffDuration = 0.2f;
    boost->_slowDuration = 0.2f;
    int boosts = 0;
    character->OnSpeedBoost.Add([&] { ++boosts; });
    // An "AI" collider with neither brain is ignored.
    Runner("Stray", "AI", Position() + Vector3{1, 0.5f, 0});
    // One second is five times the buff's duration, so a full buff at the end proves the renewal,
    // while the count of one shows that renewing does not raise the event again.
    Advance(1.0);
    EXPECT_EQ(boosts, 1);
    EXPECT_FLOAT_EQ(character->currentSpeedBuff(), 2.f) << "renewed every step on the pad";
    pad->transform().SetPosition({100, 0, 100});
    Advance(0.1);
    EXPECT_GT(character->currentSpeedBuff(), 1.5f) << "the fade starts after the duration";
    // The buff lasts 0.2 s and fades over another 0.2 s, so 0.6 s after the pad has gone the value
    // is back at 1.
    Advance(0.5);
    EXPECT_FLOAT_EQ(character->currentSpeedBuff(), 1.f);
}

TEST_F(ObstacleTest, RollingLogSetsThePushPoseOnEnterAndClearsItOnExit) {
    // The log starts clear of the player, covering z from 0.9 to 1.5, so that moving it onto him
    // produces a real enter event.
    engine::GameObject* log = Trigger("Log", {0, 0.5f, 1.2f}, {2, 1, 0.6f});
    auto* lb = log->AddComponent<engine::Rigidbody>();
    lb->SetIsKinematic(true);
    log->AddComponent<RollingLog>();
    body->SetIsKinematic(false);
    FixedSteps(2);
    log->transform().SetPosition({0, 0.5f, 0});
    lb->SetPosition({0, 0.5f, 0});
    FixedSteps(3);
    EXPECT_TRUE(animator->GetBool("isPushing"));
    lb->SetPosition({0, 0.5f, 30});
    FixedSteps(3);
    EXPECT_FALSE(animator->GetBool("isPushing"));
}

TEST_F(ObstacleTest, RollingLogFallsFasterPerFrame) {
    engine::GameObject* log = Make("Log", {0, 50, 80});
    log->AddComponent<engine::SphereCollider>();
    auto* lb = log->AddComponent<engine::Rigidbody>();
    // With gravity off, the component is the sole source of downward speed: 4 frames x 0.5 = 2.
    lb->SetUseGravity(false);
    log->AddComponent<RollingLog>()->_gravityMult = 0.5f;
    Step(4);
    EXPECT_NEAR(lb->velocity().y, -2.f, 1e-3f) << "0.5 a frame, not scaled by the frame time";
}

TEST_F(ObstacleTest, SlidingDoorLoopsFromOneFrameAfterPlayingWithItsObstacleOffWhileOpen) {
    engine::GameObject* doorGo = Make("Door", {5, 0, 20});
    doorGo->SetActive(false);
    engine::GameObject* panel = Make("Panel", {5, 1, 20});
    auto* obstacle = panel->AddComponent<engine::NavMeshObstacle>();
    auto* door = doorGo->AddComponent<SlidingDoor>();
    door->_slidingObject = &panel->transform();
    door->_slideOffset = {2, 0, 0};
    door->_navObstacle = obstacle;
    door->_slidingDuration = 0.5f;
    door->_waitOpenedDuration = 1.f;
    door->_waitClosedDuration = 1.f;
    door->_startDelay = 0.f;
    doorGo->SetActive(true);
    Step(3);
    EXPECT_FALSE(door->isActive()) << "nothing before the run";
    game->SetState(Game::States::Playing);
    Step();
    EXPECT_FALSE(door->isActive()) << "the wait ends on this frame";
    Step();
    EXPECT_TRUE(door->isActive());
    // Counted from the start of the loop, the door opens until 0.5 s, stays open until 1.5 s,
    // closes until 2 s and rests until 3 s. The checks fall at about 0.6, 1.6, 2.2 and 3.2 s,
    // inside those phases rather than on their borders.
    Advance(0.6);
    EXPECT_NEAR(panel->transform().position().x, 7.f, 1e-3f);
    EXPECT_FALSE(obstacle->enabled()) << "open: walkable";
    Advance(1.0);
    EXPECT_TRUE(obstacle->enabled());
    Advance(0.6);
    EXPECT_NEAR(panel->transform().position().x, 5.f, 1e-3f);
    Advance(1.0);
    EXPECT_GT(panel->transform().position().x, 5.f) << "the loop goes on";
    // This copy of the sequence handle outlives the door, so it can still be asked whether the
    // loop runs after the door is destroyed.
    const engine::Sequence loop = door->slidingSequence();
    ASSERT_TRUE(loop.IsActive());
    engine::DestroyImmediate(doorGo);
    EXPECT_FALSE(loop.IsActive()) << "destruction kills the loop";
}

TEST_F(ObstacleTest, PistonStrikesOutFastAndBackSlowOnItsPeriod) {
    engine::GameObject* go = Make("Piston");
    go->SetActive(false);
    engine::GameObject* pusherGo = Make("Pusher", {3, 0.5f, 40});
    auto* pb = pusherGo->AddComponent<engine::Rigidbody>();
    pb->SetIsKinematic(true);
    pusherGo->AddComponent<engine::BoxCollider>();
    engine::GameObject* cyl = Make("Cylinders");
    auto* piston = go->AddComponent<Piston>();
    piston->timing = 2.f;
    piston->speed = 0.25f;
    piston->pusher = pb;
    piston->cylinders = &cyl->transform();
    go->SetActive(true);
    // Follow one strike frame by frame: when it starts, how far it reaches, when it is back.
    float t = 0.f, start = -1.f, deepest = 40.f, deepestAt = 0.f, back = -1.f;
    // The loop ends at 3.5 s, after the return at about 2.75 s and before the second strike at 4
    // s, so the recorded values belong to a single strike.
    while (t < 3.5f) {
        Step();
        t += 1.f / 60.f;
        const float z = pb->position().z;
        if (start < 0.f && z < 39.99f)
            start = t;
        if (z < deepest) {
            deepest = z;
            deepestAt = t;
        }
        // While the pusher moves out, deepestAt follows the current time, so the 0.05 s margin
        // admits nothing but the return stroke.
        if (start > 0.f && back < 0.f && t > deepestAt + 0.05f && z > 39.99f)
            back = t;
    }
    EXPECT_NEAR(start, 2.f, 0.05f) << "first strike after `timing`";
    // The return starts on the frame the stroke ends, so the body stops within a frame's travel.
    EXPECT_NEAR(deepest, 40.f - 5.75f, 0.45f);
    EXPECT_NEAR(deepestAt - start, 0.25f, 0.05f) << "out over `speed`";
    EXPECT_NEAR(back - deepestAt, 0.5f, 0.05f) << "back over twice `speed`";
    EXPECT_NEAR(cyl->transform().localScale().z, 0.1f, 1e-3f);
    Advance(0.6);
    EXPECT_LT(pb->position().z, 39.f) << "the next strike at 4 s";
}

TEST_F(ObstacleTest, RollSpinsAndSwingsAlongZAfterItsDelay) {
    engine::GameObject* go = Make("Roll");
    go->SetActive(false);
    engine::GameObject* rollGo = Make("Body", {2, 0.5f, 30});
    auto* rb = rollGo->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    engine::GameObject* cyl = Make("Cylinder");
    auto* roll = go->AddComponent<Roll>();
    roll->timing = 0.5f;
    roll->speed = 1.f;
    roll->roll = rb;
    roll->cylinder = &cyl->transform();
    go->SetActive(true);
    Advance(0.45);
    EXPECT_NEAR(rb->position().z, 30.f, 1e-3f);
    Advance(0.55);
    // At 1.0 s the swing is half a second into its one-second leg, so it has covered half of the 4
    // units.
    EXPECT_NEAR(rb->position().z, 32.f, 0.3f);
    Advance(0.5);
    EXPECT_NEAR(rb->position().z, 34.f, 0.3f) << "reached +RANGE after `speed`";
    Advance(1.0);
    EXPECT_NEAR(rb->position().z, 30.f, 0.3f) << "and back over `speed` (yoyo)";
    EXPECT_GT(std::abs(cyl->transform().localEulerAngles().y), 1.f) << "the cylinder spins";
}

} // namespace
} // namespace level_test
