/*
 * Checks what ObstacleCollision makes of a contact: death, a revive offer, a broken helmet, a
 * respawn, a finish or nothing. Some tests let the character run into tagged boxes and step
 * physics, while others call CheckBeforeKill, KillPlayer or Finish directly to pin down one rule.
 * Two pieces of state link the cases: canDie, which is false while the character is immune, and
 * the global time scale, on which slow motions and the revive pause hold separate requests.
 * StartOn has to come first, since it sets up the objects that the tests use.
 */
#include "PlayerFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace player_test {
namespace {

using ObstacleCollisionTest = PlayerTest;

// Gives the run input for one step, straight along z. The loops call it again before each Step.
void Steer(Character& c, float yaw) {
    c.Move(yaw);
    c.SetPan({0, 0, 1});
}

// What the character is like after running into one tagged box.
struct Outcome {
    // The rows fill these members in order and leave the rest at their defaults: {false} is a
    // plain death and {true, false, false, true} is alive and finishing. Reordering the members
    // would silently change what the rows mean.
    bool alive = true;
    bool reviveShown = false;
    bool helmet = false;
    bool finishing = false;
    bool respawned = false;
    // A value of 1 in the expected outcome means that the time scale is not compared.
    float timeScale = 1.f;
};

// The state the character is in before the contact. Climbing is set on the collision component,
// the two bonuses on the character.
enum class Protection { None, Helmet, Giant, Climbing };

struct ContactRow {
    const char* name;
    const char* tag;
    // Chooses between a trigger and a solid box, which reach the component through different
    // physics callbacks.
    bool trigger;
    Protection protect;
    bool copMap = false;
    // Without a respawn point a fall kills instead of putting the character back.
    bool respawnPoint = true;
    Outcome expected;
};

class ContactTableTest : public PlayerTest, public ::testing::WithParamInterface<ContactRow> {};

// The character runs along +z into a box tagged by the row, 1.5 units ahead.
TEST_P(ContactTableTest, TaggedContactGivesItsOutcome) {
    const ContactRow& row = GetParam();
    TestMap map;
    map.isCop = row.copMap;
    map.respawnPoint = row.respawnPoint;
    StartOn(map);
    Play();
    if (row.protect == Protection::Helmet)
        character->SetHelmetBonus(true);
    if (row.protect == Protection::Giant)
        character->SetGiantBonus(true);
    if (row.protect == Protection::Climbing)
        obstacle->Climbing(true);
    // A cop round without rioters is won at once and the cop stands still: the box comes to him.
    const Vector3 at = row.copMap ? Position() + Vector3{0, 0.9f, 0} : Vector3{0, 0.9f, 1.5f};
    // The box is 6 wide, so the character cannot run past it, and 1.8 high around a centre at 0.9,
    // so it reaches from the ground up to 1.8.
    engine::GameObject* thing = Thing("Thing", row.tag, at, {6, 1.8f, 0.4f}, row.trigger);
    const Vector3 respawn = map.respawnAt;
    Outcome got;
    for (int i = 0; i < 90; ++i) {
        Steer(*character, 0);
        Step();
        // Latched on every step, because the character runs on after a respawn and a single look
        // at the end would find it elsewhere.
        got.respawned = got.respawned || Vector3::Distance(Position(), respawn) < 0.5f;
    }
    got.alive = character->isAlive();
    got.reviveShown = rescue->gameObject().activeSelf();
    got.helmet = character->helmetBonus();
    got.finishing = character->isFinishing();
    got.timeScale = engine::Time::TimeScale();
    const Outcome& want = row.expected;
    EXPECT_EQ(got.alive, want.alive);
    EXPECT_EQ(got.reviveShown, want.reviveShown);
    EXPECT_EQ(got.helmet, want.helmet);
    EXPECT_EQ(got.finishing, want.finishing);
    EXPECT_EQ(got.respawned, want.respawned);
    if (want.timeScale != 1.f) {
        EXPECT_FLOAT_EQ(got.timeScale, want.timeScale);
    }
    // The character in this test is the player, so its death also has to lose the game and bring
    // out the ragdoll.
    if (!want.alive) {
        EXPECT_EQ(game->state(), Game::States::WillLose);
        EXPECT_TRUE(ragdoll->ragdoll->activeSelf());
    }
    (void)thing;
}

constexpr Protection None = Protection::None;
constexpr Protection Helmet = Protection::Helmet;
constexpr Protection Giant = Protection::Giant;
constexpr Protection Climbing = Protection::Climbing;

// Giant slow motion ends within the run; the helmet's immunity outlasts it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ContactTableTest,
    ::testing::Values(
        ContactRow{
            "FallRespawns", "ObstacleFall", true, None, false, true, {true, false, false, false, true}},
        ContactRow{"FallWithoutRespawnPointKills", "ObstacleFall", true, None, false, false, {false}},
        ContactRow{"FallRespawnsTheCopToo",
                   "ObstacleFall",
                   true,
                   None,
                   true,
                   true,
                   {true, false, false, false, true}},
        ContactRow{"ObstacleTriggerOffersRevive", "Obstacle", true, None, false, true, {true, true, false}},
        ContactRow{
            "ObstacleCollisionOffersRevive", "Obstacle", false, None, false, true, {true, true, false}},
        ContactRow{"ZapTowerOffersRevive", "ZapTower", true, None, false, true, {true, true, false}},
        ContactRow{"HelmetAbsorbsObstacle", "Obstacle", true, Helmet, false, true, {true, false, false}},
        ContactRow{"HelmetAbsorbsZapTower", "ZapTower", false, Helmet, false, true, {true, false, false}},
        ContactRow{"GiantSurvivesObstacle", "Obstacle", true, Giant, false, true, {true, false, false}},
        ContactRow{"TrueKillKills", "ObstacleTrueKill", true, None, false, true, {false}},
        ContactRow{
            "TrueKillIgnoresTheHelmet", "ObstacleTrueKill", true, Helmet, false, true, {false, false, true}},
        ContactRow{"CopBodyLeavesTheUnprotectedAlone", "Cop", false, None, false, true, {true, false, false}},
        ContactRow{"CopBodyBreaksTheHelmet", "Cop", false, Helmet, false, true, {true, false, false}},
        ContactRow{
            "FinishLineStartsTheFinish", "FinishLine", true, None, false, true, {true, false, false, true}},
        ContactRow{"CopMapObstacleHarmsNobody", "Obstacle", true, None, true, true, {true, false, false}},
        ContactRow{"CopMapNeverFinishes", "FinishLine", true, None, true, true, {true, false, false, false}},
        ContactRow{"ClimbingIgnoresObstacle", "Obstacle", true, Climbing, false, true, {true, false, false}},
        ContactRow{"ClimbingIgnoresTrueKill", "ObstacleTrueKill", true, Climbing, false, true, {true}}),
    [](const ::testing::TestParamInfo<ContactRow>& p) { return std::string(p.param.name); });

TEST_F(ObstacleCollisionTest, TheDisguisePickupIsTheCharactersAndHarmsNobody) {
    StartOn();
    Play();
    engine::GameObject* pickup = Thing("Disguise", "CopsDisguise", {0, 0.9f, 1.5f}, {6, 1.8f, 0.4f}, true);
    // A Ref turns false once its object is destroyed, which makes it possible to ask whether the
    // pickup is gone; the raw pointer would dangle.
    engine::Ref<engine::GameObject> held(pickup);
    for (int i = 0; i < 60; ++i) {
        Steer(*character, 0);
        Step();
    }
    EXPECT_FALSE(held) << "picked up";
    EXPECT_TRUE(character->isAlive());
    EXPECT_TRUE(obstacle->canDie);
}

// A baton is a child collider of the officer's body: the collision names the body's object, the
// touched collider carries the weapon's tag.
TEST_F(ObstacleCollisionTest, ABatonOnACopsBodyHarmsWhereTheBodyDoesNot) {
    StartOn();
    Play();
    engine::GameObject* cop = engine::GameObject::Create("Cop");
    cop->SetTag("Cop");
    cop->transform().SetPosition({0, 0, 1.8f});
    // Kinematic, so the officer stays in place when the character runs into the baton.
    cop->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* baton = Thing("Baton", "Obstacle", {0, 0.9f, 1.8f}, {6, 0.4f, 0.4f}, false);
    // Passing true keeps the baton's world position while it becomes a child, so it stays at z 1.8
    // and is not offset by the officer's own position.
    baton->transform().SetParent(&cop->transform(), true);
    // Stops as soon as the offer shows; 90 steps is just the upper limit.
    for (int i = 0; i < 90 && !rescue->gameObject().activeSelf(); ++i) {
        Steer(*character, 0);
        Step();
    }
    EXPECT_TRUE(rescue->gameObject().activeSelf());
    EXPECT_TRUE(character->isAlive());
}

TEST_F(ObstacleCollisionTest, HelmetBreaksSlowsTimeForAThirdOfASecondAndProtectsForTwo) {
    StartOn();
    Play();
    character->SetHelmetBonus(true);
    int breaks = 0;
    character->OnProtectionBreak.Add([&] { ++breaks; });
    engine::GameObject* baton = Thing("Baton", "Obstacle", {0, 1, 5}, {0.2f, 0.2f, 0.2f}, true);
    obstacle->CheckBeforeKill(&baton->transform(), false);
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(character->helmetBonus());
    EXPECT_FALSE(obstacle->canDie);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    // The checks bracket both durations. Slow motion of 0.35 s is still on at 0.3 and over at 0.4;
    // the two seconds of immunity still hold at 1.9 and are over at 2.1.
    AdvanceGameTime(0.3);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    AdvanceGameTime(0.1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f) << "released by its owner after 0.35 s of game time";
    AdvanceGameTime(1.5);
    EXPECT_FALSE(obstacle->canDie);
    AdvanceGameTime(0.2);
    EXPECT_TRUE(obstacle->canDie);
}

TEST_F(ObstacleCollisionTest, GiantSurvivesRepeatedHitsAndALaterHitKeepsItsSlowMotion) {
    StartOn();
    Play();
    character->SetGiantBonus(true);
    engine::GameObject* hazard = Thing("Hazard", "Obstacle", {0, 1, 5}, {0.2f, 0.2f, 0.2f}, true);
    obstacle->CheckBeforeKill(&hazard->transform(), false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.65f);
    EXPECT_TRUE(obstacle->canDie) << "no immune window";
    // The hits come at 0 and 0.15 s. At 0.30 the second request still slows time although the
    // first has been released, and by 0.45 the second has ended too. A shared release would have
    // restored normal speed too early.
    AdvanceGameTime(0.15);
    obstacle->CheckBeforeKill(&hazard->transform(), false);
    AdvanceGameTime(0.15);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.65f)
        << "the first hit's release belongs to the first request";
    AdvanceGameTime(0.15);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_TRUE(character->isAlive());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "Why you not die"));
}

TEST_F(ObstacleCollisionTest, ReviveOfferPausesOverASlowMotionAndAcceptingProtectsForTwoSeconds) {
    StartOn();
    Play();
    character->SetHelmetBonus(true);
    engine::GameObject* hazard = Thing("Hazard", "Obstacle", {0, 1, 5}, {0.2f, 0.2f, 0.2f}, true);
    obstacle->CheckBeforeKill(&hazard->transform(), false); // slow motion 0.5
    // Ends the immunity from the helmet by hand; otherwise the second hit would be ignored and no
    // offer would appear.
    obstacle->canDie = true;
    obstacle->CheckBeforeKill(&hazard->transform(), true); // no helmet left: the offer
    EXPECT_TRUE(rescue->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f) << "a pause wins over the slow motion";
    EXPECT_FALSE(obstacle->canDie);
    // Game time stands still at scale 0, so the helmet's slow motion does not run down during this
    // second. That is why 0.5 is back once the offer closes.
    Advance(1.0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);
    rescue->Hide(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f) << "only the offer's own request is released";
    EXPECT_TRUE(character->isAlive());
    EXPECT_FALSE(obstacle->canDie);
    // Long enough for both the two seconds of protection and the rest of the slow motion to run
    // out.
    AdvanceGameTime(2.1);
    EXPECT_TRUE(obstacle->canDie);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ObstacleCollisionTest, DecliningTheReviveKillsWithTheFirstContact) {
    StartOn();
    Play();
    engine::GameObject* tower = Thing("Tower", "ZapTower", {0, 1, 3}, {0.2f, 0.2f, 0.2f}, true);
    int deaths = 0;
    character->OnDeath.Add([&] { ++deaths; });
    // Opens the revive offer and pauses the game; the death itself waits for the answer below.
    obstacle->CheckBeforeKill(&tower->transform(), true);
    rescue->Hide(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(character->isAlive());
    // Declining must release the pause as well, or the game would stay frozen after the death.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(game->state(), Game::States::WillLose);
    EXPECT_TRUE(ragdoll->ragdoll->activeSelf());
    EXPECT_FALSE(player->character->enabled());
    rescue->Hide(false);
    EXPECT_EQ(deaths, 1) << "the offer answers once";
}

// Two hazards touched in the same physics step reach the component one after the other.
struct DoubleRow {
    // Names the case and gives the tags of the two boxes, in the order in which they are created.
    const char* name;
    const char* first;
    const char* second;
};

class DoubleContactTest : public PlayerTest, public ::testing::WithParamInterface<DoubleRow> {};

TEST_P(DoubleContactTest, TwoHazardsInOneStepKillOnce) {
    TestMap map;
    // With a respawn point the pit would put the character back; without one it kills, so both
    // hazards in a row are deadly.
    map.respawnPoint = false;
    StartOn(map);
    Play();
    // Starts above zero so that a double count would show: one death leaves 4, two would leave 3.
    KillCounter::currentEnemies = 5;
    int deaths = 0;
    character->OnDeath.Add([&] { ++deaths; });
    // Both boxes enclose the same point on the character, so their contacts begin in the same
    // physics step.
    Thing("A", GetParam().first, Position() + Vector3{0, 0.9f, 0}, {1, 1, 1}, true);
    Thing("B", GetParam().second, Position() + Vector3{0, 0.9f, 0}, {1, 1, 1}, true);
    // A few extra steps give a late second contact or a revive offer the chance to show up.
    for (int i = 0; i < 6; ++i)
        Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(KillCounter::currentEnemies, 4) << "counted once";
    EXPECT_FALSE(rescue->gameObject().activeSelf()) << "no revive offer to a dead player";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DoubleContactTest,
    ::testing::Values(DoubleRow{"TwoTrueKills", "ObstacleTrueKill", "ObstacleTrueKill"},
                      DoubleRow{"TrueKillAndAPitWithoutRespawn", "ObstacleTrueKill", "ObstacleFall"}),
    [](const ::testing::TestParamInfo<DoubleRow>& p) { return std::string(p.param.name); });

// Whichever order the step's pairs come in: after the death nothing of a hazard reaches the unit.
TEST_F(ObstacleCollisionTest, AHazardAfterTheDeathInTheSameStepDoesNothing) {
    StartOn();
    Play();
    KillCounter::currentEnemies = 5;
    int deaths = 0;
    character->OnDeath.Add([&] { ++deaths; });
    engine::GameObject* spike = Thing("Spike", "ObstacleTrueKill", {0, 1, 3}, {0.2f, 0.2f, 0.2f}, true);
    engine::GameObject* baton = Thing("Baton", "Obstacle", {0, 1, 3}, {0.2f, 0.2f, 0.2f}, true);
    // Kills directly, without physics, so the order of the hits that follow is fixed.
    obstacle->KillPlayer(&spike->transform(), true, false);
    EXPECT_FALSE(obstacle->canDie);
    // With the immunity flag out of the way, nothing but the unit being dead can stop the next two
    // hits.
    obstacle->canDie = true; // as a bot's would stay
    obstacle->CheckBeforeKill(&baton->transform(), false);
    obstacle->KillPlayer(&spike->transform(), true, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(KillCounter::currentEnemies, 4);
    EXPECT_FALSE(rescue->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ObstacleCollisionTest, ResetBringsTheCharacterBack) {
    StartOn();
    Play();
    engine::GameObject* spike = Thing("Spike", "ObstacleTrueKill", {0, 1, 3}, {0.2f, 0.2f, 0.2f}, true);
    obstacle->KillPlayer(&spike->transform(), true, false);
    // Leaves the climbing state set on the dead character, so that Reset has to clear this as well
    // as the death.
    obstacle->Climbing(true);
    // Makes sure that the death really disabled the character; otherwise the check after Reset
    // would prove nothing.
    ASSERT_FALSE(character->enabled());
    character->Reset();
    EXPECT_TRUE(character->enabled());
    EXPECT_TRUE(character->isAlive());
    EXPECT_TRUE(obstacle->canDie);
    EXPECT_FALSE(obstacle->isClimbing());
    EXPECT_FALSE(ragdoll->ragdoll->activeSelf());
    EXPECT_TRUE(character->transform().GetChild(0)->gameObject().activeSelf()) << "the avatar is shown";
}

TEST_F(ObstacleCollisionTest, FinishJumpsToTheSpotInThreeQuartersOfASecondAndWins) {
    StartOn();
    Play();
    const Vector3 spot = Position() + Vector3{0, 0, 4};
    // Finishing switches the collision component off, so hazards on the way no longer count, and
    // makes the body kinematic, so that physics does not disturb the jump.
    obstacle->Finish(spot);
    EXPECT_FALSE(obstacle->enabled());
    EXPECT_TRUE(character->isFinishing());
    EXPECT_TRUE(body->isKinematic());
    // Brackets the jump's 0.75 s: not yet won at 0.7, won at 0.8.
    AdvanceGameTime(0.7);
    EXPECT_NE(game->state(), Game::States::Win);
    AdvanceGameTime(0.1);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_LT(Vector3::Distance(Position(), spot), 0.05f);
}

// A unit that is not the player: a rioter on a cop map killed by a cop is an arrest; the counter
// decides whether the ragdoll falls here.
struct ArrestRow {
    const char* name;
    bool copMap;
    // The type of the unit that carries the weapon. Together with copMap it decides whether the
    // death is an arrest.
    Unit::UnitTypes killer;
    int toResolve; // 0: the counter refuses the arrest
    bool ragdoll;
    // The enemy count expected afterwards. An accepted arrest or an ordinary death takes 3 down to
    // 2, while a refused arrest leaves 0 at 0.
    int resolvedLeft;
};

class ArrestTest : public PlayerTest, public ::testing::WithParamInterface<ArrestRow> {};

TEST_P(ArrestTest, ArrestOrDeath) {
    const ArrestRow& row = GetParam();
    TestMap map;
    map.isCop = row.copMap;
    StartOn(map);
    Play();
    menuGame->killCounter->SetEnemies(row.toResolve);
    engine::GameObject* victimGo = engine::GameObject::Create("Rioter");
    // Built while inactive so that the components start up when the object is complete, with the
    // ragdoll already assigned and the unit and body in place for the collision component.
    victimGo->SetActive(false);
    victimGo->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* victim = victimGo->AddComponent<Unit>();
    victim->type = Unit::UnitTypes::Civilian;
    auto* victimRagdoll = victimGo->AddComponent<RagdollBehaviour>();
    victimRagdoll->ragdoll =
        engine::AvatarBuilder::BuildRagdoll(engine::AvatarDesc{}, &victimGo->transform());
    auto* victimCollision = victimGo->AddComponent<ObstacleCollision>();
    victimGo->SetActive(true);
    engine::GameObject* copGo = engine::GameObject::Create("Cop");
    copGo->AddComponent<Unit>()->type = row.killer;
    engine::GameObject* baton = Thing("Baton", "Obstacle", {0, 1, 1}, {0.1f, 0.1f, 0.1f}, true);
    // The baton has no Unit of its own, so the killer is found through its parent. The first and
    // third rows differ in nothing but that parent's type, and their ragdoll results differ.
    baton->transform().SetParent(&copGo->transform(), true);

    victimCollision->CheckBeforeKill(&baton->transform(), false);
    EXPECT_FALSE(victim->isAlive());
    EXPECT_FALSE(victim->enabled());
    // An accepted arrest leaves the ragdoll inactive; a refused arrest or an ordinary death
    // activates it.
    EXPECT_EQ(victimRagdoll->ragdoll->activeSelf(), row.ragdoll);
    EXPECT_EQ(KillCounter::currentEnemies, row.resolvedLeft);
    EXPECT_NE(game->state(), Game::States::WillLose) << "only the player's death loses";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ArrestTest,
    ::testing::Values(ArrestRow{"CopMapArrestAccepted", true, Unit::UnitTypes::Cop, 3, false, 2},
                      ArrestRow{"CopMapArrestRefused", true, Unit::UnitTypes::Cop, 0, true, 0},
                      ArrestRow{"KilledByAHazardOwner", true, Unit::UnitTypes::Civilian, 3, true, 2},
                      ArrestRow{"RioterMapDeath", false, Unit::UnitTypes::Cop, 3, true, 2}),
    [](const ::testing::TestParamInfo<ArrestRow>& p) { return std::string(p.param.name); });

TEST_F(ObstacleCollisionTest, ImpactPointIsOnTheSourceCollider) {
    StartOn();
    // The wall is 1 deep and centred at z 5, so the face nearest the character lies at 5 - 0.5 =
    // 4.5, the value expected below.
    engine::GameObject* wall = Thing("Wall", "", {0, 1, 5}, {4, 2, 1}, false);
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->transform().SetParent(&wall->transform(), false);
    const Vector3 own = Position();
    // Without a source the character's own position is the answer.
    EXPECT_EQ(obstacle->GetImpactPoint(nullptr), own);
    EXPECT_NEAR(obstacle->GetImpactPoint(&child->transform()).z, 4.5f, 1e-3f) << "the parent's collider";
    // With no collider on the object or above it, the result falls back to the object's position.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->transform().SetPosition({7, 0, 7});
    EXPECT_EQ(obstacle->GetImpactPoint(&bare->transform()), Vector3(7, 0, 7));
}

} // namespace
} // namespace player_test
