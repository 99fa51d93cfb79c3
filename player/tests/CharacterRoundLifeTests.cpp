/*
 * Takes a character through a round: role and bonuses, running, reset, winning, dying and idling.
 * The usual path is StartOn to build the map, bonuses set on the game, Play to enter the round,
 * then frames or physics steps before the character, its body and its animator are read. Bonuses
 * go in before Play, because their effects are read straight after it. The speeds, the floor
 * distance and the enemy count belong to classes and not to objects, so a value set in one round
 * lasts until something sets it again.
 */
#include "player/tests/PlayerFixture.h"

#include "engine/math/Mathf.h"

namespace player_test {
namespace {

using CharacterRoundLifeTest = PlayerTest;

void Steer(Character& c, float yaw) {
    c.Move(yaw);
    c.SetPan({0, 0, 1});
}

struct BonusRow {
    const char* name;
    bool cop;
    bool rollers;
    bool giant;
    float speed;
};

class BonusSpeedTest : public PlayerTest, public ::testing::WithParamInterface<BonusRow> {};

// The rows add up from the rioter's 4: rollers bring 5 and giant 3.5, so both together give 12.5.
// A cop starts from 4.75, yet a giant cop gets 7.5 and not 8.25, the same as a giant rioter.
TEST_P(BonusSpeedTest, RoleAndBonusesSetTheSpeedAndRunningThemAgainChangesNothing) {
    const BonusRow r = GetParam();
    TestMap map;
    map.isCop = r.cop;
    StartOn(map);
    if (r.rollers)
        game->SetBonus(Game::Bonus::Roller);
    if (r.giant)
        game->SetBonus(Game::Bonus::Giant);
    Play();
    EXPECT_FLOAT_EQ(Character::SPEED, r.speed);
    // A second pass must work from the base speed again. If it added to the current speed, the
    // rollers row would go from 9 to 14.
    character->CheckBonuses();
    EXPECT_FLOAT_EQ(Character::SPEED, r.speed) << "CheckBonuses is idempotent";
    EXPECT_FLOAT_EQ(Character::SPEED_NORMAL, r.cop ? 4.75f : 4.f);
    EXPECT_EQ(rollers->activeSelf(), r.rollers);
}

INSTANTIATE_TEST_SUITE_P(Table, BonusSpeedTest,
                         ::testing::Values(BonusRow{"rioter", false, false, false, 4.f},
                                           BonusRow{"rollers", false, true, false, 9.f},
                                           BonusRow{"giant", false, false, true, 7.5f},
                                           BonusRow{"rollersAndGiant", false, true, true, 12.5f},
                                           BonusRow{"cop", true, false, false, 4.75f},
                                           BonusRow{"copGiant", true, false, true, 7.5f}),
                         [](const ::testing::TestParamInfo<BonusRow>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(CharacterRoundLifeTest, BonusesApplyTheNextFrameAndComeOffWithTheNextRun) {
    StartOn();
    game->SetBonus(Game::Bonus::Armor);
    game->SetBonus(Game::Bonus::Giant);
    game->SetBonus(Game::Bonus::DeltaPlane);
    game->SetBonus(Game::Bonus::Quad);
    Play();
    auto* glider = character->GetComponent<FlyingBehaviour>();
    EXPECT_TRUE(character->helmetBonus());
    EXPECT_TRUE(helmet->activeSelf());
    EXPECT_TRUE(character->giantBonus());
    EXPECT_TRUE(glider->enabled());
    EXPECT_FLOAT_EQ(character->transform().localScale().x, 3.f);
    EXPECT_FLOAT_EQ(body->mass(), 30.f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.6f);
    EXPECT_FLOAT_EQ(Character::CHECK_FLOOR_DISTANCE, 2.4f);

    // The bonuses are cleared on the game, but the character is read only after the state change
    // and two frames. Scale, mass, animation speed and floor distance must be back at 1 by then,
    // or the next run would start with leftovers.
    game->ResetBonuses();
    game->SetState(Game::States::Home);
    Step(2);
    EXPECT_FALSE(character->helmetBonus());
    EXPECT_FALSE(helmet->activeSelf());
    EXPECT_FALSE(character->giantBonus());
    EXPECT_FALSE(glider->enabled());
    EXPECT_FLOAT_EQ(character->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(body->mass(), 1.f);
    EXPECT_FLOAT_EQ(animator->speed(), 1.f);
    EXPECT_FLOAT_EQ(Character::CHECK_FLOOR_DISTANCE, 1.f);
}

// The role decides what the Armor bonus shows: a cop gets the spikes and the helmet stays hidden,
// while the rioter in the test above gets the helmet.
TEST_F(CharacterRoundLifeTest, ACopMapTagsTheCopAndShowsBatSpikesForTheHelmet) {
    TestMap map;
    map.isCop = true;
    StartOn(map);
    game->SetBonus(Game::Bonus::Armor);
    Play();
    EXPECT_EQ(character->gameObject().tag(), "Obstacle");
    EXPECT_EQ(character->type, Unit::UnitTypes::Cop);
    EXPECT_TRUE(copSet->activeSelf());
    EXPECT_TRUE(spikes->activeSelf());
    EXPECT_FALSE(helmet->activeSelf());
    EXPECT_TRUE(animator->GetBool("IsCop"));
    character->ResetAnimationToIdle();
    EXPECT_TRUE(animator->GetBool("IsCop")) << "the idle reset keeps IsCop";
}

// With no stick the dynamic body rests on the floor at its start spot, in either role.
class IdleOnTheFloorTest : public PlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IdleOnTheFloorTest, AnIdleCharacterStaysOnItsStartSpot) {
    TestMap map;
    map.isCop = GetParam();
    map.start = {0, 0, 3};
    StartOn(map);
    Play();
    // A kinematic body would keep its place with no floor under it, and the checks after the 200
    // steps would then prove nothing.
    ASSERT_FALSE(body->isKinematic());
    FixedSteps(200);
    EXPECT_NEAR(Position().y, 0.f, 0.05f) << "on the floor";
    EXPECT_NEAR(Position().x, 0.f, 0.01f);
    EXPECT_NEAR(Position().z, 3.f, 0.01f);
    EXPECT_FALSE(character->IsFalling());
}

INSTANTIATE_TEST_SUITE_P(Roles, IdleOnTheFloorTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& role) {
                             return std::string(role.param ? "cop" : "rioter");
                         });

TEST_F(CharacterRoundLifeTest, ARioterMapTagsThePlayer) {
    StartOn();
    Play();
    EXPECT_EQ(character->gameObject().tag(), "Player");
    EXPECT_EQ(character->type, Unit::UnitTypes::Civilian);
    EXPECT_FALSE(copSet->activeSelf());
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(CharacterRoundLifeTest, TheCopWinsWhenNoEnemyIsLeft) {
    TestMap map;
    map.isCop = true;
    StartOn(map);
    game->SetState(Game::States::Playing);
    // Written by hand in place of real enemies. Two left must not end the round in three physics
    // steps; at zero a single step is enough to win.
    KillCounter::currentEnemies = 2;
    FixedSteps(3);
    EXPECT_EQ(game->state(), Game::States::Playing);
    KillCounter::currentEnemies = 0;
    FixedSteps(1);
    EXPECT_EQ(game->state(), Game::States::Win);
}

TEST_F(CharacterRoundLifeTest, ResetRestoresTheStartPoseAndClearsTheRun) {
    TestMap map;
    map.start = {2, 0, 1};
    map.startYaw = 30;
    StartOn(map);
    Play();
    // Heading and pan are given again before each physics step, like a held stick. The distance
    // check after the loop makes sure there is a run to undo, since a character that never moved
    // would pass the position check anyway.
    for (int i = 0; i < 20; ++i) {
        character->Move(120);
        character->SetPan({1, 0, 0});
        FixedSteps(1);
    }
    character->Boost(1.5f);
    ASSERT_GT((Position() - Vector3{2, 0, 1}).Magnitude(), 1.f);
    game->Reset();
    EXPECT_TRUE(Vector3::Approximately(Position(), {2, 0, 1}, 1e-4f));
    // Repeat wraps the angle into the range from 0 to 360, so a yaw held as -330 or 390 also reads
    // as 30.
    EXPECT_NEAR(engine::Mathf::Repeat(character->transform().eulerAngles().y, 360.f), 30.f, 0.01f);
    EXPECT_NEAR(character->GetRotation(), 30.f, 0.01f);
    EXPECT_FLOAT_EQ(character->speed(), 0.f);
    EXPECT_FLOAT_EQ(character->dashing(), 0.f);
    EXPECT_FLOAT_EQ(character->boost(), 1.f);
    EXPECT_FALSE(character->IsJoystick());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(animator->GetBool("Moving"));
}

TEST_F(CharacterRoundLifeTest, AMissingStartIsLoggedAndTheCharacterStays) {
    StartOn();
    game->map()->playerPos = nullptr;
    // Moved off its start first, so that a fallback to the start spot or the origin would show.
    character->transform().SetPosition({5, 0, 5});
    character->ResetPositionToStart();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Missing starting position on map '"));
    EXPECT_TRUE(Vector3::Approximately(Position(), {5, 0, 5}));
}

// A disguise swaps which body object is active and names the shown one "Body"; the change back
// comes later. A reset in between has to swap at once and drop the pending change, or it would
// fire on the next map.
TEST_F(CharacterRoundLifeTest, ALevelBuildCancelsAPendingDisguiseChangeBack) {
    StartOn();
    engine::GameObject* cop = Child(character->gameObject(), "CopBody");
    engine::GameObject* own = Child(character->gameObject(), "PlayerBody");
    cop->SetActive(false);
    character->copBody = cop;
    character->playerBody = own;
    Play();
    engine::GameObject* pickup = engine::GameObject::Create("Disguise");
    character->PickDisguise(*pickup);
    EXPECT_TRUE(cop->activeSelf());
    EXPECT_EQ(cop->name(), "Body");
    EXPECT_FALSE(own->activeSelf());

    game->Reset();
    EXPECT_FALSE(cop->activeSelf()) << "the player's body comes back at once";
    EXPECT_TRUE(own->activeSelf());
    EXPECT_EQ(own->name(), "Body");
    game->SetState(Game::States::Home);
    Advance(2.5);
    EXPECT_FALSE(cop->activeSelf());
    EXPECT_FALSE(animator->GetBool("Moving")) << "the cancelled change-back set nothing on the next map";
}

TEST_F(CharacterRoundLifeTest, DyingStopsTheBodyAndRaisesOnDeath) {
    StartOn();
    Play();
    int deaths = 0;
    character->OnDeath.Add([&] { ++deaths; });
    character->Die();
    EXPECT_FALSE(character->isAlive());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(character->movementVfxBlocked());
}

// The wait runs from the released pan: at 1.9 s it is still Waiting, at 2.1 s the blend has begun,
// and about 0.8 s later it is complete with IdleBlend at 1. Steering puts the phase back to
// Waiting within a frame.
TEST_F(CharacterRoundLifeTest, IdleVariationStartsAfterTwoSecondsStandingStill) {
    StartOn();
    Play();
    character->ReleasePan();
    Advance(1.9);
    EXPECT_EQ(character->idleAnimationPhase(), Character::IdleAnimationPhase::Waiting);
    Advance(0.2);
    EXPECT_EQ(character->idleAnimationPhase(), Character::IdleAnimationPhase::BlendingIn);
    Step();
    // Whichever listed state plays will do, so it is looked up by its name hash. The result stays
    // empty when none matches.
    const std::string state = [&] {
        for (const char* s : Character::IDLE_ANIMATION_STATES)
            if (animator->GetCurrentAnimatorStateInfo(0).shortNameHash == engine::Animator::StringToHash(s))
                return std::string(s);
        return std::string();
    }();
    EXPECT_FALSE(state.empty()) << "an IdleVariation state plays";
    Advance(0.8);
    EXPECT_EQ(character->idleAnimationPhase(), Character::IdleAnimationPhase::Playing);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleBlend"), 1.f);
    Steer(*character, 0);
    Step();
    EXPECT_EQ(character->idleAnimationPhase(), Character::IdleAnimationPhase::Waiting);
}

TEST(CharacterHatTest, HatIdsMapToObjectNames) {
    struct Row {
        const char* id;
        const char* name;
    };
    // The prefix is dropped only at the very start and in its exact case, so the last two ids come
    // back unchanged. "CustomizableHat_Cowboy" becomes "Cowboy", NONE becomes an empty name, and
    // Unicorne needs its own mapping because the object's name has no final e.
    const Row rows[] = {{"", ""},
                        {"CustomizableHat_NONE", ""},
                        {"CustomizableHat_Unicorne", "Unicorn"},
                        {"CustomizableHat_Cowboy", "Cowboy"},
                        {"MyCustomizableHat_Cowboy", "MyCustomizableHat_Cowboy"},
                        {"customizablehat_Cowboy", "customizablehat_Cowboy"}};
    for (const Row& r : rows)
        EXPECT_EQ(Character::GetCustomHatObjectName(r.id), r.name) << r.id;
}

} // namespace
} // namespace player_test
