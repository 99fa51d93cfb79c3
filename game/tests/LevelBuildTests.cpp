/*
 * Checks how a level is put together: which map template a level number selects, what a rebuild
 * removes and creates, which decor is shown, and how configuration faults are reported. A test
 * fills the map list with templates and play-as-cop flags, builds the scene, and moves on by
 * raising the level and calling Reset. The flag belongs to the list entry and is written into the
 * template when the map is fetched, so it has to be read after the fetch.
 */
#include "game/tests/GameFixture.h"
#include "sdk/storage/ADataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game_test {
namespace {

using LevelBuild = GameTest;

TEST_F(LevelBuild, DestroysTheOldMapAndTrashWithinTheCall) {
    StartOn({MapList(MakeMap(MapLayout("Rioter")), false)});
    // These references turn false once their object is destroyed, so they can be tested after the
    // rebuild where a plain pointer would dangle.
    engine::Ref<Map> oldMap = game->map();
    engine::Ref<engine::Transform> oldTrash = game->trash();
    ASSERT_TRUE(oldMap && oldTrash);
    engine::Ref<engine::GameObject> effect = engine::GameObject::Create("Effect");
    // Anything parented to the trash is destroyed along with it, which is how leftovers of a run
    // disappear.
    effect->transform().SetParent(oldTrash.Get());

    game->Reset();
    EXPECT_FALSE(oldMap) << "the old map is gone at once, not at the end of the frame";
    EXPECT_FALSE(oldTrash);
    EXPECT_FALSE(effect);
    ASSERT_NE(game->trash(), nullptr);
    EXPECT_EQ(game->trash()->gameObject().name(), "Trash");
    EXPECT_EQ(game->trash()->parent(), &game->transform());
    EXPECT_EQ(game->trash()->childCount(), 0);
    ASSERT_NE(game->map(), nullptr);
    int maps = 0;
    // Counts the maps under the game object: a rebuild that added the new map without removing the
    // old one would give 2.
    for (int i = 0; i < game->transform().childCount(); ++i)
        maps += game->transform().GetChild(i)->gameObject().GetComponent<Map>() != nullptr ? 1 : 0;
    EXPECT_EQ(maps, 1);
}

TEST_F(LevelBuild, ShowsOnlyTheDecorTheMapNames) {
    StartOn({MapList(MakeMap(MapLayout("InPark").Decor("Park")), false),
             MapList(MakeMap(MapLayout("Bare")), false)});
    engine::Transform& decors = game->decors->transform();
    EXPECT_FALSE(decors.Find("City")->gameObject().activeSelf());
    EXPECT_TRUE(decors.Find("Park")->gameObject().activeSelf());
    // Raising the level changes nothing in the scene by itself; the second map and its decor
    // choice come with Reset.
    data->NextLevel();
    game->Reset();
    EXPECT_FALSE(decors.Find("City")->gameObject().activeSelf());
    EXPECT_FALSE(decors.Find("Park")->gameObject().activeSelf()) << "a map without a decor name shows none";
}

TEST_F(LevelBuild, TheMapOfLevelNIsEntryNMinusOneOfTheList) {
    auto a = MakeMap(MapLayout("A")), b = MakeMap(MapLayout("B"));
    // The same template twice, once played as a cop.
    BuildScene({MapList(a, false), MapList(b, false), MapList(a, true)});
    struct Case {
        int level;
        std::shared_ptr<engine::Prefab> map;
        bool isCop;
    } cases[] = {{1, a, false}, {2, b, false}, {3, a, true}, {4, a, false}, {6, a, true}, {7, a, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Karvex::ADataManager::SetInt(DataManager::LEVEL, c.level);
        EXPECT_EQ(resources->GetMap(), c.map);
        // Template a is listed with both flags, so its value is that of the latest fetch. Levels 3
        // and 4 return the same template, first with true and then with false.
        EXPECT_EQ(c.map->GetComponent<Map>()->isCop, c.isCop)
            << "the entry's flag is written into the template";
    }
}

TEST_F(LevelBuild, ACopEntryBuildsACopMap) {
    auto shared = MakeMap(MapLayout("Shared").Racers(4));
    // Both entries share one template, so the second build has to overwrite the true left by the
    // first; otherwise level 2 would still be a cop map.
    StartOn({MapList(shared, true), MapList(shared, false)});
    ASSERT_NE(game->map(), nullptr);
    EXPECT_TRUE(game->map()->isCop);
    EXPECT_TRUE(home->teamCopText->activeSelf());
    EXPECT_FALSE(home->teamRiotText->activeSelf());
    data->NextLevel();
    game->Reset();
    EXPECT_FALSE(game->map()->isCop);
    EXPECT_TRUE(home->teamRiotText->activeSelf());
}

TEST_F(LevelBuild, TheTemplateTableReturnsTheFirstExactMatch) {
    BuildScene({MapList(MakeMap(MapLayout()), false)});
    auto first = engine::Prefab::Create("First"), second = engine::Prefab::Create("Second");
    // The lookup is case sensitive and stops at the first hit, so the second "Hit" is never
    // returned.
    resources->prefabs = {{"Hit", first}, {"Hit", second}, {"hit", second}};
    EXPECT_EQ(resources->GetPrefab("Hit"), first);
    EXPECT_EQ(resources->GetPrefab("hit"), second);
    // Cleared so that the message checked below can come from the failed lookup alone.
    log().Clear();
    EXPECT_EQ(resources->GetPrefab("HIT"), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "prefabs has no template named \"HIT\""));
}

// Configuration faults are logged naming the asset and the field; the level is still built as far
// as it can be and the run can start.
TEST_F(LevelBuild, ConfigurationFaultsAreLoggedAndSkipped) {
    struct Case {
        const char* name;
        // The maps are made when the case runs, after the scene of the previous case has been
        // destroyed.
        std::function<std::vector<MapList>()> maps;
        // When false, the scene is built without the Civilian template, which the first case needs
        // to provoke its message.
        bool withCivilian;
        const char* error;
        // Two cases leave the game with no map at all, an empty list and an entry without a
        // template. The round still has to start in both.
        bool mapBuilt;
    } cases[] = {
        {"unknown template name",
         [this] { return std::vector<MapList>{MapList(MakeMap(MapLayout("Crowd").Civilians(3)), false)}; },
         false, "prefabs has no template named \"Civilian\"", true},
        {"empty map list", [] { return std::vector<MapList>{}; }, true, "mapList is empty", false},
        {"decor naming no child",
         [this] { return std::vector<MapList>{MapList(MakeMap(MapLayout("Lost").Decor("Nowhere")), false)}; },
         true, "map \"Lost\": decorsName \"Nowhere\" names no child", true},
        {"no police groups",
         [this] {
             return std::vector<MapList>{
                 MapList(MakeMap(MapLayout("NoPolice").WithoutPoliceGroups()), false)};
         },
         true, "policeMore is not set", true},
        {"cop map without cop starts",
         [this] {
             return std::vector<MapList>{MapList(MakeMap(MapLayout("NoStart").Cop().CopStarts(0)), true)};
         },
         true, "copPos has no child on a cop map", true},
        {"entry without a template", [] { return std::vector<MapList>{MapList(nullptr, false)}; }, true,
         "mapList[0] has no map template", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        BuildScene(c.maps(), c.withCivilian);
        Step();
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.error))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
        EXPECT_EQ(game->state(), Game::States::Home);
        EXPECT_EQ(game->map() != nullptr, c.mapBuilt);
        game->StartRoundFromMenu();
        EXPECT_EQ(game->state(), Game::States::Playing);
        if (game->map() != nullptr) {
            // A starting position is missing just in the case whose cop map has no starts; the
            // other faults do not affect it.
            EXPECT_EQ(game->map()->GetStartingPos() != nullptr,
                      std::string(c.name) != "cop map without cop starts");
        }
        // The scene is emptied at once so that the next case does not find objects of this one.
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::DestroyImmediate(root);
    }
}

} // namespace
} // namespace game_test
