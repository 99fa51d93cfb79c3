/*
 * Checks how the cannon picks a target, swings its aim and times its shots, and how a cannon ball
 * becomes harmless. Build places units in the map template, resets the game and then assembles the
 * cannon; a test next enters Playing and advances the clock to just before or after an expected
 * event. Times count from that change of state, so moving one advance shifts the later checks of
 * the same test.
 */
#include "LevelFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vcam/LookAtConstraint.h"
#include "game/Dictionary.h"
#include "level/CannonBall.h"
#include "level/CannonBehaviour.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

// A cannon at the origin with its aim constraint and barrel spots, and units placed in the map.
class CannonTest : public LevelTest {
protected:
    // One unit to place, at a position local to the map root. The default type keeps the table
    // rows short: only cops have to name theirs.
    struct Spot {
        const char* name;
        Vector3 at;
        Unit::UnitTypes type = Unit::UnitTypes::Civilian;
    };

    // Builds the level with `units` in the map (they are the map's characters), the player's
    // character starting at `playerAt`, then the cannon.
    void Build(const std::vector<Spot>& units, bool cop = false, Vector3 playerAt = kPlayerAside) {
        TestMap layout;
        layout.isCop = cop;
        StartOn(layout);
        // The units are added to the map's template, so this must come before Reset, after which
        // the tests find them in the game's map.
        auto& mapRoot = *resources->mapList[0].map->root();
        for (const Spot& s : units) {
            engine::GameObject* go = engine::GameObject::CreateIn(*mapRoot.scene(), s.name);
            go->transform().SetParent(&mapRoot.transform(), false);
            go->transform().SetLocalPosition(s.at);
            go->AddComponent<Unit>()->type = s.type;
            // The order matters: the tests expect the cannon to aim at child 1, which is AimPoint.
            for (const char* child : {"Body", "AimPoint"}) {
                engine::GameObject* c = engine::GameObject::CreateIn(*mapRoot.scene(), child);
                c->transform().SetParent(&go->transform(), false);
                c->transform().SetLocalPosition({0, 1, 0});
            }
        }
        game->Reset();
        Step();
        // The player's character counts among the map's units; by default it starts and waits out
        // of the cannon's reach, so only `units` compete and no ball meets it.
        if (engine::Transform* start = game->map()->GetStartingPos())
            start->SetPosition(playerAt);
        // Body and transform are both moved and then synchronised, so physics and the scene agree
        // on where the character stands before the cannon exists.
        if (auto* rb = character->GetComponent<engine::Rigidbody>())
            rb->SetPosition(playerAt);
        character->transform().SetPosition(playerAt);
        engine::Physics::SyncTransforms();
        auto ball = engine::Prefab::Create("CannonBall");
        ball->root()->AddComponent<engine::SphereCollider>();
        // Without gravity a ball keeps its launch direction, which lets the speed test read it
        // from z alone.
        ball->root()->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        ball->root()->AddComponent<CannonBall>();
        resources->prefabs.push_back(Dictionary{ResourcesManager::CANNON_BALL, ball});
        balls_ = ball;

        engine::GameObject* go = Make("Cannon");
        // Stays inactive until the constraint and the spots are set, so the cannon doesn't come
        // alive half built.
        go->SetActive(false);
        cannon = go->AddComponent<CannonBehaviour>();
        engine::GameObject* barrel = Make("Barrel", {0, 1, 0});
        barrel->transform().SetParent(&go->transform(), true);
        aim = barrel->AddComponent<engine::LookAtConstraint>();
        cannon->cannonSpot = &Make("Breech", {0, 1, 0})->transform();
        // The muzzle is one unit ahead of the breech on z, so shots leave along +z; the initial
        // target lies the opposite way, 10 units behind.
        cannon->shootingSpot = &Make("Muzzle", {0, 1, 1})->transform();
        cannon->initialTarget = &Make("Initial", {0, 1, -10})->transform();
        go->SetActive(true);
        Step();
    }
    // Looks only among living characters, so a test must fetch a unit before it marks it dead.
    // Null when no name matches.
    Unit* UnitNamed(const std::string& name) const {
        for (Unit* u : game->map()->GetCharactersAlive())
            if (u->gameObject().name() == name)
                return u;
        return nullptr;
    }
    // Counts the balls present under the trash, inactive ones included, not the shots fired.
    int Balls() const {
        return static_cast<int>(game->trash()->gameObject().GetComponentsInChildren<CannonBall>(true).size());
    }

    // Far beyond the 20 units at which a target is already out of range.
    static constexpr Vector3 kPlayerAside{500.f, 0.f, 0.f};
    CannonBehaviour* cannon = nullptr;
    engine::LookAtConstraint* aim = nullptr;
    std::shared_ptr<engine::Prefab> balls_;
};

class CannonCaseTest : public CannonTest, public ::testing::WithParamInterface<int> {};

// Each run builds a level of its own, so one row's target can't affect another's.
TEST_P(CannonCaseTest, TargetChoice) {
    struct Case {
        std::vector<Spot> units;
        const char* expected;
    };
    // "Near" is 5 away against 12 but listed second, so distance must beat order. "First" and
    // "Second" are both 6 away, so only order can decide. A new row also needs a higher end in the
    // suite's Range, or it isn't run.
    const Case cases[] = {
        {{{"At20", {20, 0, 0}}}, nullptr},
        {{{"At19", {19.9f, 0, 0}}}, "At19"},
        {{{"Cop", {3, 0, 0}, Unit::UnitTypes::Cop}, {"Far", {12, 0, 0}}}, "Far"},
        {{{"Far", {12, 0, 0}}, {"Near", {0, 0, 5}}}, "Near"},
        {{{"First", {6, 0, 0}}, {"Second", {-6, 0, 0}}}, "First"},
    };
    const Case& c = cases[GetParam()];
    Build(c.units);
    game->SetState(Game::States::Playing);
    // The two advances stop at 2.9 s and 3.1 s, on either side of the first search.
    Advance(2.9);
    EXPECT_EQ(cannon->target(), nullptr) << "no search before timeToBegin";
    Advance(0.2);
    if (c.expected) {
        ASSERT_NE(cannon->target(), nullptr);
        EXPECT_EQ(cannon->target()->gameObject().name(), c.expected);
    } else {
        EXPECT_EQ(cannon->target(), nullptr);
    }
}

// Exactly 20 out, 19.9 in, cops never, the nearest, list order on a tie.
INSTANTIATE_TEST_SUITE_P(Table, CannonCaseTest, ::testing::Range(0, 5));

TEST_F(CannonTest, ThePlayersCharacterIsTakenWhenItIsTheNearestUnit) {
    // Puts the player's character 5 away, inside the 12 of "Far", in place of the default spot out
    // of reach.
    Build({{"Far", {12, 0, 0}}}, false, {0, 0, 5});
    game->SetState(Game::States::Playing);
    Advance(3.1);
    EXPECT_EQ(cannon->target(), character);
}

TEST_F(CannonTest, SwingsOntoItsTargetOverTwoSecondsAndFiresEveryTwoSeconds) {
    Build({{"Rioter", {0, 0, 10}}});
    game->SetState(Game::States::Playing);
    // One frame in Playing, well before the first search, shows the aim at rest: source 0 holds
    // the initial target at full weight.
    Step();
    EXPECT_EQ(aim->GetSource(0).sourceTransform.Get(), cannon->initialTarget.Get());
    EXPECT_FLOAT_EQ(aim->GetSource(0).weight, 1.f);
    Advance(3.05);
    Unit* rioter = UnitNamed("Rioter");
    ASSERT_EQ(cannon->target(), rioter);
    EXPECT_EQ(aim->GetSource(1).sourceTransform.Get(), rioter->transform().GetChild(1)) << "the second child";
    // About 1 s into a 2 s cross-fade, so both weights should be near a half; the tolerance of
    // 0.05 covers the 3.05 s start and the frame steps.
    Advance(1.0);
    EXPECT_NEAR(aim->GetSource(1).weight, 0.5f, 0.05f) << "half-way through the cross-fade";
    EXPECT_NEAR(aim->GetSource(0).weight, 0.5f, 0.05f);
    EXPECT_EQ(Balls(), 0);
    // At about 5.05 s the swing has ended and the first ball has just left; the next two are
    // expected near 7 and 9 s.
    Advance(1.0);
    EXPECT_NEAR(aim->GetSource(1).weight, 1.f, 1e-4f);
    EXPECT_EQ(Balls(), 1) << "first ball 2 s after the target";
    CannonBall* ball = game->trash()->gameObject().GetComponentInChildren<CannonBall>();
    // Breech (0, 1, 0) to muzzle (0, 1, 1) points along +z, so z holds the full speed.
    EXPECT_NEAR(ball->GetComponent<engine::Rigidbody>()->velocity().z, 30.f, 0.5f) << "breech to muzzle, 30";
    Advance(2.0);
    EXPECT_EQ(Balls(), 2);
    // The target leaves the range for good: the aim stays and the rhythm goes on.
    rioter->transform().SetPosition({0, 0, 100});
    // Long enough for another search, which finds nobody within 20 of the cannon, and for the
    // third ball.
    Advance(2.1);
    EXPECT_EQ(cannon->target(), nullptr) << "none in range";
    EXPECT_EQ(Balls(), 3) << "the rhythm goes on";
}

TEST_F(CannonTest, ANewTargetRestartsTheRhythmAndTakesTheOtherSource) {
    // A is nearer, so B can be chosen only once A is dead.
    Build({{"A", {0, 0, 10}}, {"B", {0, 0, 15}}});
    // Puts the first search at 3.5 s and the one that drops A at 5.5 s, the moment A's first ball
    // is due.
    cannon->timeToBegin = 3.5f;
    game->SetState(Game::States::Playing);
    Advance(3.55);
    Unit* a = UnitNamed("A");
    Unit* b = UnitNamed("B");
    ASSERT_EQ(cannon->target(), a);
    Advance(1.5);
    // Killed at about 5.05 s, between two searches, so the cannon still holds A until the next
    // one.
    a->SetIsAlive(false);
    Advance(0.5); // the search at 5.5 s picks B; A's first ball leaves on that frame
    ASSERT_EQ(cannon->target(), b);
    EXPECT_EQ(aim->GetSource(0).sourceTransform.Get(), b->transform().GetChild(1)) << "sources alternate";
    // Taken after the change, so it already includes A's ball and the checks below see only B's.
    const int before = Balls();
    // Stops at about 7.45 s, just short of 2 s after the change at 5.5 s; the 0.1 s that follows
    // crosses it.
    Advance(1.9);
    EXPECT_EQ(Balls(), before) << "the next ball comes 2 s after the change";
    Advance(0.1);
    EXPECT_EQ(Balls(), before + 1);
    EXPECT_NEAR(aim->GetSource(0).weight, 1.f, 1e-4f);
    EXPECT_NEAR(aim->GetSource(1).weight, 0.f, 1e-4f);
}

TEST_F(CannonTest, ATargetWithoutAnAimPointIsLoggedOnceAndTheAimLeftAlone) {
    Build({{"Rioter", {0, 0, 10}}});
    Unit* rioter = UnitNamed("Rioter");
    // Leaves "Body" as the only child, so there is no second child to aim at. It is destroyed
    // before Playing, so the first search already meets the gap.
    engine::DestroyImmediate(&rioter->transform().GetChild(1)->gameObject());
    game->SetState(Game::States::Playing);
    Advance(3.1);
    EXPECT_EQ(cannon->target(), rioter);
    EXPECT_FLOAT_EQ(aim->GetSource(0).weight, 1.f) << "still on the initial target";
    EXPECT_EQ(Errors("CannonBehaviour"), 1u);
    // Covers further searches with the same target, which would add errors if each one logged.
    Advance(4.0);
    EXPECT_EQ(Errors("CannonBehaviour"), 1u) << "logged once";
}

TEST_F(CannonTest, OnACopMapTheCannonIsOffAndFiresNothing) {
    Build({{"Rioter", {0, 0, 10}}}, true);
    // Build ends by switching the object on, so finding it off shows that it was turned off
    // afterwards.
    EXPECT_FALSE(cannon->gameObject().activeSelf());
    game->SetState(Game::States::Playing);
    Advance(6.0);
    EXPECT_EQ(Balls(), 0);
}

TEST_F(CannonTest, ABallThatRolledToAStopTurnsGreyAndHarmless) {
    Build({});
    engine::GameObject* go = Make("Ball");
    go->SetActive(false);
    // Gives the ball a tag it can lose, so the later "Untagged" check means something.
    go->SetTag("Obstacle");
    go->AddComponent<engine::SphereCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::make_shared<engine::Material>()});
    auto* ball = go->AddComponent<CannonBall>();
    go->SetActive(true);
    // Slow 0.1 s, fast 0.1 s, then slow: greyed on the step that brings the total past 0.25 s.
    rb->SetVelocity({0, 0, 1});
    // Five steps of 0.02 s make the 0.1 s. The timer adds up slow time and keeps it through fast
    // spells: 0.1 + 7 x 0.02 = 0.24 s is still active and the eighth step gives 0.26 s.
    FixedSteps(5);
    EXPECT_NEAR(ball->steadyTimer(), 0.1f, 1e-4f);
    rb->SetVelocity({0, 0, 10});
    FixedSteps(5);
    EXPECT_NEAR(ball->steadyTimer(), 0.1f, 1e-4f) << "fast steps add nothing";
    rb->SetVelocity({0, 0, 1});
    FixedSteps(7);
    EXPECT_TRUE(ball->isActive()) << "0.24 s in total";
    FixedSteps(1);
    EXPECT_FALSE(ball->isActive()) << "0.26 s: past 0.25";
    EXPECT_TRUE(go->CompareTag("Untagged"));
    EXPECT_FALSE(ball->enabled());
    // The grey is checked later than the tag because the colour needs time to settle.
    Advance(1.1);
    const engine::Color c = go->GetComponent<engine::MeshRenderer>()->material()->color();
    EXPECT_NEAR(c.r, 87.f / 255.f, 1e-3f);
}

} // namespace
} // namespace level_test
