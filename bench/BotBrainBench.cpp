// Frame cost of the police and crowd bots' brains and bodies in a game scene: a rioter map on a
// walkable floor with the player standing at the start, N bots (a third police, the rest crowd),
// one fixed step per frame, physics, navigation and the bots' probes included. The tournament
// variant puts the police in the tournament chase (any target at any range, path queries per
// refresh, edge and obstacle probes). The cost should grow linearly with the number of bots.

#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/testing/TestProjectSettings.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/Map.h"
#include "game/MapList.h"
#include "game/ResourcesManager.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/Player.h"
#include "player/Police.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Karvex;
using engine::Vector3;

// Length of a frame in seconds, handed to the engine as frameDelta; the 50 warm-up frames below
// thus make one simulated second.
constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 50;

// Answers the brain's tournament question with a constant yes, so the tournament chase runs
// without a tournament being set up.
class TournamentBrain : public IAPlayer {
protected:
    bool TournamentRoundActive() const override { return true; }
};

engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::CreateIn(*parent.scene(), name);
    go->transform().SetParent(&parent.transform(), false);
    return go;
}

void MakeBot(engine::GameObject& map, bool police, bool tournament, Vector3 at) {
    engine::GameObject* go = engine::GameObject::CreateIn(*map.scene(), police ? "Police" : "Crowd");
    // The bot stays inactive while it is put together, so that type, checkFall and canChase are
    // set before the activation at the end.
    go->SetActive(false);
    go->transform().SetParent(&map.transform(), false);
    go->transform().SetPosition(at);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    // Half of the 1.8 height, so the capsule stands on the object's origin and reaches from 0 to
    // 1.8 above it.
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    go->AddComponent<engine::NavMeshAgent>()->SetRadius(0.35f);
    Bot* body = go->AddComponent<Bot>();
    body->type = police ? Unit::UnitTypes::Cop : Unit::UnitTypes::Civilian;
    body->checkFall = &Child(*go, "checkFall")->transform();
    if (police)
        Child(*go, "Avatar")->AddComponent<Police>();
    IAPlayer* brain = tournament ? go->AddComponent<TournamentBrain>() : go->AddComponent<IAPlayer>();
    // Crowd bots carry the same brain but may not chase.
    brain->canChase = police;
    go->SetActive(true);
}

// One game scene in Playing with `bots` bots on a 60 x 300 floor.
void RunBots(benchmark::State& state, bool tournament) {
    const int bots = static_cast<int>(state.range(0));
    // Console output would otherwise be timed along with the frames.
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.frameDelta = kStep;
    // A fixed seed keeps the engine's random draws the same from run to run.
    options.seed = 1;
    engine::Engine engine(options);
    engine::testing::ApplyProjectSettings();
    engine::Resources::Install(engine);
    RegisterAllTypes(engine::TypeRegistry::Instance());
    engine.AddSystem(std::make_unique<engine::PrefsSystem>(engine::PreferencesStore::InMemory()));
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    // Google Benchmark may call this function several times in one process and statics outlive the
    // engine of an earlier call, so they are reset before the game objects are made.
    ResetGameStatics();

    auto prefab = engine::Prefab::Create("BenchMap");
    Map* mapTemplate = prefab->root()->AddComponent<Map>();
    engine::GameObject* spots = Child(*prefab->root(), "positions");
    // Spots cycle through five columns from x = -16 to 16 and advance 10 along z: spot 7 lies at
    // (0, 0, 70), the last one at z = 270, short of the win line at 280.
    for (int i = 0; i < 28; ++i)
        Child(*spots, "Spot")
            ->transform()
            .SetLocalPosition({static_cast<float>((i % 5) - 2) * 8.f, 0, 10.f * i});
    mapTemplate->positions = &spots->transform();
    mapTemplate->winLine = &Child(*prefab->root(), "winLine")->transform();
    mapTemplate->winLine->SetLocalPosition({0, 0, 280});
    mapTemplate->playerPos = &Child(*prefab->root(), "playerPos")->transform();
    mapTemplate->policeSup = Child(*prefab->root(), "policeSup");
    mapTemplate->policeMore = Child(*prefab->root(), "policeMore");

    std::vector<engine::GameObject*> roots;
    // Makes the roots inactive and collects them, so that they can be switched on together once
    // their fields are filled, in the order they were made.
    auto root = [&](const char* name) -> engine::GameObject* {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        roots.push_back(go);
        return go;
    };
    Game* game = root("Game")->AddComponent<Game>();
    root("DataManager")->AddComponent<DataManager>();
    ResourcesManager* resources = root("ResourcesManager")->AddComponent<ResourcesManager>();
    resources->mapList = {MapList{prefab, false}};
    engine::GameObject* playerGo = root("Player");
    Player* player = playerGo->AddComponent<Player>();
    player->character = Child(*playerGo, "Character")->AddComponent<Character>();
    root("Cam")->AddComponent<Cam>();
    for (engine::GameObject* go : roots)
        go->SetActive(true);
    // This frame runs before game->map() is read below.
    engine.RunFrames(1);

    const int ground = engine::LayerMask::NameToLayer("Ground");
    engine::GameObject* level = engine::GameObject::Create("Level");
    engine::GameObject* floor = Child(*level, "Floor");
    floor->SetLayer(ground);
    // Centre at -0.1 with a thickness of 0.2 puts the walking surface at y = 0; along z the floor
    // reaches from -10 to 290.
    floor->transform().SetPosition({0, -0.1f, 140});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 0.2f, 300});
    auto* surface = level->AddComponent<engine::NavMeshSurface>();
    // The mask has just the ground layer's bit set, which leaves objects on other layers out of
    // the mesh.
    surface->SetLayerMask(1 << ground);
    // The mesh is built before the bots exist, so their agents have ground to stand on when they
    // are activated.
    surface->BuildNavMesh();
    engine::GameObject& map = game->map()->gameObject();
    // Every third bot is police: 7 of 20. Rows hold ten bots, and z grows with each bot, so bot 12
    // is police at (-7.5, 0, 24.6) and bot 299 stands at z = 254.2, still on the floor.
    for (int i = 0; i < bots; ++i)
        MakeBot(map, i % 3 == 0, tournament, {static_cast<float>((i % 10) - 5) * 2.5f, 0, 15.f + 0.8f * i});
    // The bots live through one frame before the round switches to Playing.
    engine.RunFrames(1);
    game->SetState(Game::States::Playing);
    engine.RunFrames(kWarmUpFrames);

    for (auto _ : state)
        engine.RunFrames(1);
    // Items are bots times frames, so the item rate stays level across the bot counts when the
    // cost is linear.
    state.SetItemsProcessed(state.iterations() * bots);
    state.counters["bots"] = bots;
}

void BM_BotBrains(benchmark::State& state) {
    RunBots(state, false);
}
void BM_BotBrainsTournamentChase(benchmark::State& state) {
    RunBots(state, true);
}

} // namespace

BENCHMARK(BM_BotBrains)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotBrainsTournamentChase)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
