/*
 * Checks what a map does once it is built: spawning and counting units, finding respawn points and
 * spots ahead, choosing a start, and switching its groups on or off when the round starts. The
 * tests describe a map with a layout, start the game on it, and read the live map from the game,
 * not the template. Bonuses are set before the round starts, because the start is what applies
 * them. The unit count and the last map type are static and outlive a map.
 */
#include "game/tests/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game_test {
namespace {

using MapTest = GameTest;

TEST_F(MapTest, SpawnsBotsAndRacersAndCountsTheRacersWhenBothExist) {
    struct Case {
        int civilians, racers;
        size_t units;
        int aiAmount;
        // The units are the spawned ones and the player's character.
    } cases[] = {{6, 0, 7, 6}, {6, 4, 11, 4}, {0, 4, 5, 4}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.civilians) + " civilians, " + std::to_string(c.racers) + " racers");
        // The count is static, so a value left by the previous case could otherwise pass for this
        // one's.
        Map::aIAmount = 0;
        StartOn({MapList(MakeMap(MapLayout().Civilians(c.civilians).Racers(c.racers)), false)});
        ASSERT_NE(game->map(), nullptr);
        EXPECT_EQ(game->map()->GetCharacters().size(), c.units);
        EXPECT_EQ(Map::aIAmount, c.aiAmount);
        EXPECT_EQ(game->map()->GetComponentsInChildren<IAPlayer>(true).size(),
                  static_cast<size_t>(c.civilians));
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::DestroyImmediate(root);
    }
}

TEST_F(MapTest, RespawnPointsComeFromTheBuildingsAndTheNearestWins) {
    StartOn({MapList(MakeMap(MapLayout().Buildings({true, false, true})), false)});
    Map& map = *game->map();
    ASSERT_EQ(map.respawnPoints().size(), 2u) << "a building without a RespawnPoint child adds nothing";
    // Buildings stand at z = 0, 20 and 40.
    EXPECT_FLOAT_EQ(map.GetClosestRespawnPoint({0, 0, 28})->position().z, 40.f);
    EXPECT_FLOAT_EQ(map.GetClosestRespawnPoint({0, 0, 12})->position().z, 0.f);
    EXPECT_FLOAT_EQ(map.GetClosestRespawnPoint({0, 0, 20})->position().z, 0.f)
        << "a tie goes to the earlier point";
}

TEST_F(MapTest, WithoutRespawnPointsThereIsNoneToFind) {
    StartOn({MapList(MakeMap(MapLayout().Buildings({false})), false)});
    EXPECT_EQ(game->map()->GetClosestRespawnPoint({0, 0, 0}), nullptr);
}

TEST_F(MapTest, SpotsAheadAreStrictlyFurtherAlongTheDirection) {
    StartOn({MapList(MakeMap(MapLayout()), false)});
    Map& map = *game->map();
    ASSERT_EQ(map.spots().size(), 3u); // z = 10, 20, 30
    // The last spot is at z = 30. Standing exactly on it no longer counts as having a spot ahead.
    EXPECT_TRUE(map.PositionLeft({0, 0, 29.9f}));
    EXPECT_FALSE(map.PositionLeft({0, 0, 30}));
    // The pick is random, so it is repeated. From z = 15 the spots at 20 and 30 qualify and the
    // one at 10 must not appear.
    for (int i = 0; i < 20; ++i)
        EXPECT_GT(map.GetRandomForwardPosition({0, 0, 15}).z, 15.f);
    EXPECT_FLOAT_EQ(map.GetRandomForwardPosition({0, 0, 35}).z, 100.f)
        << "past the last spot: the finish line";
}

TEST_F(MapTest, LaunchSwitchesTheGroupsByTheRunsBonuses) {
    using B = Game::Bonus;
    struct Case {
        const char* name;
        bool cop;
        std::vector<B> bonuses;
        bool obstacles, obstaclesSup, policeSup, policeMore;
    } cases[] = {
        {"rioter, no bonus", false, {}, true, false, true, false},
        {"rioter, NoTrap", false, {B::NoTrap}, false, false, true, false},
        {"rioter, LessCops", false, {B::LessCops}, true, false, false, false},
        {"cop, no bonus", true, {}, true, false, true, false},
        {"cop, NoTrap", true, {B::NoTrap}, true, true, true, false},
        {"cop, LessCops", true, {B::LessCops}, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapLayout layout;
        if (c.cop)
            layout.Cop();
        StartOn({MapList(MakeMap(layout), c.cop)});
        Map& map = *game->map();
        // Both groups are switched on beforehand, so finding them off later proves that the start
        // switched them off and that they were not just off in the template.
        map.policeMore->SetActive(true);
        map.obstaclesSup->SetActive(true);
        for (B b : c.bonuses)
            game->SetBonus(b);
        game->StartRoundFromMenu();
        EXPECT_EQ(map.obstacles->activeSelf(), c.obstacles);
        EXPECT_EQ(map.obstaclesSup->activeSelf(), c.obstaclesSup);
        EXPECT_EQ(map.policeSup->activeSelf(), c.policeSup);
        EXPECT_EQ(map.policeMore->activeSelf(), c.policeMore);
        EXPECT_EQ(map.directionArrows->activeSelf(), !c.cop);
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::DestroyImmediate(root);
    }
}

TEST_F(MapTest, OnACopMapEveryNavigationObstacleIsSwitchedOffAtTheStart) {
    auto cops = MakeMap(MapLayout().Cop());
    auto rioters = MakeMap(MapLayout());
    // The obstacles are added to the templates before the maps are built, so the built maps
    // contain them.
    for (auto& prefab : {cops, rioters}) {
        engine::GameObject& group =
            *Child(prefab->root()->transform().Find("obstacles")->gameObject(), "Wall");
        group.AddComponent<engine::NavMeshObstacle>();
        Child(group, "Hidden")->AddComponent<engine::NavMeshObstacle>();
        // An inactive object keeps its own enabled flag. This one shows that the start reaches
        // components under inactive objects as well.
        group.transform().Find("Hidden")->gameObject().SetActive(false);
    }
    for (bool cop : {true, false}) {
        SCOPED_TRACE(cop ? "cop map" : "rioter map");
        StartOn({MapList(cop ? cops : rioters, cop)});
        // On the rioter map this bonus hides the whole obstacles group, yet the components in it
        // have to stay enabled; the search below therefore includes inactive objects.
        game->SetBonus(Game::Bonus::NoTrap); // whatever the bonus
        game->StartRoundFromMenu();
        for (engine::NavMeshObstacle* o : game->map()->GetComponentsInChildren<engine::NavMeshObstacle>(true))
            EXPECT_EQ(o->enabled(), !cop) << o->gameObject().name();
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::DestroyImmediate(root);
    }
}

TEST_F(MapTest, ACopMapNeverOffersTheQuadAndStartsOnACopPosition) {
    StartOn({MapList(MakeMap(MapLayout().Cop().CopStarts(3)), true)});
    Map& map = *game->map();
    EXPECT_NE(std::find(map.excludedBonus.begin(), map.excludedBonus.end(), Game::Bonus::Quad),
              map.excludedBonus.end());
    // Asked ten times, since a single call could return a proper start by luck.
    for (int i = 0; i < 10; ++i) {
        engine::Transform* start = map.GetStartingPos();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->parent(), map.copPos.Get());
    }
}

TEST_F(MapTest, TheLastMapTypeOutlivesTheMap) {
    StartOn({MapList(MakeMap(MapLayout().Type(Map::MapType::Squid)), false)});
    EXPECT_EQ(Map::_lastMapType, Map::MapType::Squid) << "also without music";
    // Clearing the trash removes the map too, so the type read afterwards can come only from the
    // static field.
    game->ResetTrash();
    EXPECT_EQ(game->map(), nullptr);
    EXPECT_EQ(Map::_lastMapType, Map::MapType::Squid);
}

} // namespace
} // namespace game_test
