// Racers inside a game scene: deaths by map and attacker, pits with respawn points, the flow's states.

#include "game/tests/GameFixture.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace game_test {
namespace {

// Fixture that starts a round on a small map and collects its racers and a police unit, so that
// the tests can act on them directly.
class RacerInGame : public GameTest {
protected:
    // A map with `racers` racers (the fixture's minimal template) and one police bot, in Playing.
    void Play(bool cop, std::vector<bool> respawns = {}) {
        MapLayout layout;
        layout.Racers(2).Civilians(1).Buildings(std::move(respawns));
        // The same flag adds the cop to the layout and marks the map in the list, so the two
        // agree.
        if (cop)
            layout.Cop();
        StartOn({MapList(MakeMap(layout), cop)});
        game->StartRoundFromMenu();
        // Matches the two racers of the layout, so each death takes one from a correct count.
        killCounter->SetEnemies(2);
        // Passing true includes inactive objects. Found racers are appended, so a test that plays
        // twice must clear the list first.
        for (AIController* r : game->map()->GetComponentsInChildren<AIController>(true))
            racers.push_back(r);
        for (Unit* u : game->map()->GetComponentsInChildren<Unit>(true))
            if (u->type == Unit::UnitTypes::Cop)
                police = u;
        ASSERT_EQ(racers.size(), 2u);
    }
    std::vector<AIController*> racers;
    Unit* police = nullptr;
};

TEST_F(RacerInGame, DeathIsAnArrestOnlyByPoliceOnACopMap) {
    struct Row {
        const char* what;
        bool cop;
        bool byPolice;
        bool arrest;
    } rows[] = {
        {"police on a cop map", true, true, true},
        {"an obstacle on a cop map", true, false, false},
        {"police on a rioter map", false, true, false},
    };
    // An arrest needs both a police attacker and a cop map; each of the last two rows takes away
    // one of these conditions.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Play expects exactly two racers; those of the previous row would make it four.
        racers.clear();
        Play(row.cop);
        ASSERT_NE(police, nullptr);
        int arrests = 0;
        killCounter->OnArrested.Add([&arrests](const ArrestContext&) { ++arrests; });
        engine::GameObject* obstacle = engine::GameObject::Create("Log");
        // Read after Play, which sets the count anew for each row.
        const int before = KillCounter::currentEnemies;
        AIController* racer = racers[0];
        racer->SetDeath(row.byPolice ? &police->gameObject() : obstacle, nullptr);
        EXPECT_FALSE(racer->isActive());
        EXPECT_FALSE(racer->GetComponent<Unit>()->isAlive());
        EXPECT_EQ(arrests, row.arrest ? 1 : 0);
        EXPECT_EQ(KillCounter::currentEnemies, before - 1) << "resolved either way";
        // Destroys the scene at once, not at the end of a frame, so the next row starts without
        // this row's map and racers.
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::DestroyImmediate(root);
    }
}

TEST_F(RacerInGame, APitSendsTheRacerToTheNearestRespawnPointAndKeepsItRunning) {
    Play(false, {true, true});
    AIController* racer = racers[0];
    // At z = 18 the racer is 2 m from the second building's respawn point at z = 20, the nearest
    // one.
    racer->transform().SetPosition({0, 0, 18});
    engine::GameObject* pit = engine::GameObject::Create("Pit");
    pit->SetTag("ObstacleFall");
    pit->transform().SetPosition({0, 0, 18});
    auto* box = pit->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // Called by hand, so the result does not depend on a physics step finding the overlap.
    racer->OnTriggerEnter(*box);
    EXPECT_TRUE(racer->isActive());
    EXPECT_NEAR(racer->transform().position().z, 20.f, 1e-3f) << "the second building's point";
}

TEST_F(RacerInGame, PlayingStartsTheRaceAndACopWinStopsIt) {
    Play(true);
    for (AIController* r : racers)
        EXPECT_EQ(r->CurrentState, "NavigationStateUpdate");
    // No frame is run before the next check: the state must change within the call.
    game->Win();
    for (AIController* r : racers)
        EXPECT_EQ(r->CurrentState, "WaitStateUpdate");
}

} // namespace
} // namespace game_test
