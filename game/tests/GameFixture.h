/*
 * Builds a small playable scene in code for the game tests, without any asset files. A test
 * describes its maps with chained layout calls, MakeMap turns each layout into a prefab, and
 * BuildScene creates the services, player, camera and menus, links them and activates them
 * together. BuildScene stops before the first frame so that a test can still add to the scene;
 * StartOn also runs that frame. The tests then reach the scene through the plain pointers that
 * BuildScene fills in.
 */
#pragma once

#include "ai/AIController.h"
#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineTypes.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWin.h"
#include "game/ResourcesManager.h"
#include "game/Unit.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/PanController.h"
#include "player/Player.h"
#include "sdk/core/tests/SdkFixture.h"
#include "tournament/TournamentTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace game_test {

using namespace Karvex;

// What a map template built in code holds.
struct MapLayout {
    std::string name = "TestMap";
    bool isCop = false;
    std::string decor;
    Map::MapType type = Map::MapType::Riot;
    int aiSpots = 0;   // "Civilian" spawn points
    int racers = 0;    // racer spawn points
    int copStarts = 1; // children of copPos
    int spots = 3;     // children of positions, 10 units apart along +z from z = 10
    // Without them, the map's policeSup and policeMore are not set by MakeMap.
    bool policeGroups = true;
    std::vector<bool> buildingsWithRespawn; // one building each; true: it has a "RespawnPoint" child

    // Explicit, so a plain string is not silently taken as a layout. The setters below return the
    // same object and can be chained in a single expression.
    explicit MapLayout(std::string n = "TestMap") : name(std::move(n)) {}
    MapLayout& Cop() {
        isCop = true;
        return *this;
    }
    MapLayout& Decor(std::string d) {
        decor = std::move(d);
        return *this;
    }
    MapLayout& Type(Map::MapType t) {
        type = t;
        return *this;
    }
    MapLayout& Civilians(int n) {
        aiSpots = n;
        return *this;
    }
    MapLayout& Racers(int n) {
        racers = n;
        return *this;
    }
    MapLayout& CopStarts(int n) {
        copStarts = n;
        return *this;
    }
    MapLayout& WithoutPoliceGroups() {
        policeGroups = false;
        return *this;
    }
    MapLayout& Buildings(std::vector<bool> withRespawn) {
        buildingsWithRespawn = std::move(withRespawn);
        return *this;
    }
};

// A game scene built in code on a fresh engine with the SDK's in-memory store: the five services
// under separate roots (Game first), the menus the flow shows, and map templates made from layouts.
// `Base` is the SDK fixture underneath (the plain one, or one with the marketing stand-ins).
template <class Base> class GameTestOf : public Base {
protected:
    // Google Test makes a new fixture object for each test, so this runs before every one. Being
    // in the constructor, it also takes effect when a derived SetUp replaces the base one without
    // calling it.
    GameTestOf() {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        RegisterAllTypes(registry);
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        this->engine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        this->engine().AddSystem(std::make_unique<engine::NavigationSystem>());
        ResetGameStatics();
        civilian_ = engine::Prefab::Create("Civilian");
        civilian_->root()->AddComponent<Bot>();
        civilian_->root()->AddComponent<IAPlayer>();
        racer_ = engine::Prefab::Create("Racer");
        racer_->root()->AddComponent<Unit>()->type = Unit::UnitTypes::Civilian;
        racer_->root()->AddComponent<AIController>();
        effect_ = engine::Prefab::Create("WinEffect");
    }

    // A child of `parent` in the template holder (or in the scene when `parent` is live).
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        // The child is created in the parent's own scene, which is what lets the same helper serve
        // prefab templates and live objects. The false below keeps the local transform, so the
        // child starts at the parent's origin.
        engine::GameObject* go = engine::GameObject::CreateIn(*parent.scene(), name);
        go->transform().SetParent(&parent.transform(), false);
        return go;
    }

    // Adds a group with numbered children in a row along z: child i sits at z0 + dz * i. Three
    // points from 10 in steps of 10 lie at 10, 20 and 30. A count of 0 gives an empty group and
    // not null.
    static engine::Transform* Points(engine::GameObject& parent, const std::string& name, int count,
                                     float z0 = 0, float dz = 1) {
        engine::GameObject* group = Child(parent, name);
        for (int i = 0; i < count; ++i)
            Child(*group, name + std::to_string(i))
                ->transform()
                .SetLocalPosition({0, 0, z0 + dz * static_cast<float>(i)});
        return &group->transform();
    }

    std::shared_ptr<engine::Prefab> MakeMap(const MapLayout& layout) {
        auto prefab = engine::Prefab::Create(layout.name);
        engine::GameObject& root = *prefab->root();
        Map* map = root.AddComponent<Map>();
        map->decorsName = layout.decor;
        map->mapType = layout.type;
        map->isCop = layout.isCop;
        map->centeredCameraOffset = {0, 6, -9};
        map->copCameraOffset = {0, 12, -10};
        map->positions = Points(root, "positions", layout.spots, 10, 10);
        // The two spawn groups are created only when asked for, so a map without civilians or
        // racers has no empty group but leaves the field as Map sets it.
        if (layout.aiSpots > 0)
            map->AISpots = Points(root, "AISpots", layout.aiSpots);
        if (layout.racers > 0)
            map->NewAISpots = Points(root, "NewAISpots", layout.racers);
        map->racerPrefab = racer_;
        map->copPos = Points(root, "copPos", layout.copStarts, 3);
        map->playerPos = &Child(root, "playerPos")->transform();
        map->winLine = &Child(root, "winLine")->transform();
        // The default spots end at z = 30, well before this line. A layout with ten spots would
        // put its last one at 10 + 10 * 9 = 100, right on it.
        map->winLine->SetLocalPosition({0, 0, 100});
        map->obstacles = Child(root, "obstacles");
        map->obstaclesSup = Child(root, "obstaclesSup");
        map->directionArrows = Child(root, "directionArrows");
        if (layout.policeGroups) {
            map->policeSup = Child(root, "policeSup");
            map->policeMore = Child(root, "policeMore");
        }
        // Each flag makes one building, 20 units after the previous one. For {true, false},
        // Building0 at z = 0 has a Roof and a RespawnPoint, and Building1 at z = 20 has only the
        // Roof.
        if (!layout.buildingsWithRespawn.empty()) {
            engine::GameObject* buildings = Child(root, "Buildings");
            map->buildingsParent = &buildings->transform();
            for (size_t i = 0; i < layout.buildingsWithRespawn.size(); ++i) {
                engine::GameObject* b = Child(*buildings, "Building" + std::to_string(i));
                b->transform().SetLocalPosition({0, 0, 20.f * static_cast<float>(i)});
                Child(*b, "Roof");
                if (layout.buildingsWithRespawn[i])
                    Child(*b, "RespawnPoint")->SetTag("RespawnPoint");
            }
        }
        // The fixture keeps a share in every map prefab, so the templates last as long as the test
        // does.
        maps_.push_back(prefab);
        return prefab;
    }

    // An inactive root object, activated with the others once the scene is complete.
    static engine::GameObject* NewRoot(std::vector<engine::GameObject*>& roots, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        // The order of this list is the order of activation, so the order of the NewRoot calls
        // matters.
        roots.push_back(go);
        return go;
    }

    // Builds the scene with `mapList` (and the template table); the flow enters Home on Step().
    Game* BuildScene(std::vector<MapList> mapList, bool withCivilian = true) {
        std::vector<engine::GameObject*> roots;
        engine::GameObject* gameGo = NewRoot(roots, "Game");
        game = gameGo->AddComponent<Game>();
        gameGo->AddComponent<PanController>();
        engine::GameObject* decors = Child(*gameGo, "Decors");
        Child(*decors, "City");
        Child(*decors, "Park");
        game->decors = decors;
        data = NewRoot(roots, "DataManager")->AddComponent<DataManager>();
        resources = NewRoot(roots, "ResourcesManager")->AddComponent<ResourcesManager>();
        resources->mapList = std::move(mapList);
        // Without the civilian prefab, a test can see how the game behaves when that entry is
        // absent from the table.
        if (withCivilian)
            resources->prefabs.push_back({ResourcesManager::CIVILIAN, civilian_});
        resources->prefabs.push_back({ResourcesManager::WIN_EFFECT, effect_});
        engine::GameObject* playerGo = NewRoot(roots, "Player");
        player = playerGo->AddComponent<Player>();
        // The character is a child of the player's root, so it becomes active together with it.
        player->character = Child(*playerGo, "Character")->AddComponent<Character>();
        cam = NewRoot(roots, "Cam")->AddComponent<Cam>();
        engine::GameObject* menus = NewRoot(roots, "Menus");
        home = Child(*menus, "MenuHome")->AddComponent<MenuHome>();
        home->teamCopText = Child(home->gameObject(), "TeamCopText");
        home->teamRiotText = Child(home->gameObject(), "TeamRiotText");
        menuGame = Child(*menus, "MenuGame")->AddComponent<MenuGame>();
        killCounter = Child(menuGame->gameObject(), "KillCounter")->AddComponent<KillCounter>();
        menuGame->killCounter = killCounter;
        lose = Child(*menus, "MenuLose")->AddComponent<MenuLose>();
        win = Child(*menus, "MenuWin")->AddComponent<MenuWin>();
        // The links are made before the loop below, so Game already has its menus when it wakes.
        game->menuHome = home;
        game->menuGame = menuGame;
        game->menuLose = lose;
        game->menuWin = win;
        // Game was added first and therefore wakes first, before the data and resources managers
        // are active.
        for (engine::GameObject* go : roots)
            go->SetActive(true);
        return game;
    }

    // Builds the scene on `maps` and enters Home (the first frame runs Game's start).
    Game* StartOn(std::vector<MapList> maps) {
        BuildScene(std::move(maps));
        // This frame runs Game's start. Anything the start needs, such as extra prefabs, has to be
        // added between BuildScene and Step, so such a test calls those two itself.
        this->Step();
        return game;
    }

    // These pointers do not own their objects, and they dangle once an object is destroyed during
    // a test.
    Game* game = nullptr;
    DataManager* data = nullptr;
    ResourcesManager* resources = nullptr;
    Player* player = nullptr;
    Cam* cam = nullptr;
    MenuHome* home = nullptr;
    MenuGame* menuGame = nullptr;
    KillCounter* killCounter = nullptr;
    MenuLose* lose = nullptr;
    MenuWin* win = nullptr;

private:
    // The shared templates are made once in the constructor, and each map and prefab table refers
    // to the same ones.
    std::shared_ptr<engine::Prefab> civilian_, racer_, effect_;
    std::vector<std::shared_ptr<engine::Prefab>> maps_;
};

using GameTest = GameTestOf<sdk_test::SdkTest>;

} // namespace game_test
