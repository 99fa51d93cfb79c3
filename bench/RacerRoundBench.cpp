// Frame cost of a round's racers with the game's own code: the shipped "Racer" template (agent,
// kinematic body, two capsules, probes, looks, animator) running the first map's route, with
// physics, navigation, contact callbacks and the ground probes of every racer. Headless, one core,
// one fixed step per frame. At 20, 100 and 300 racers it shows how the cost grows; at 300 it is also
// the avoidance check: racers funnel through the map's branch and past its climbable boxes, and
// "passed_per_s" counts how many cross the middle of the track per simulated second.
//
// The police and crowd bots of a map arrive with the bot code; it adds them here.

#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "game/GameTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettingsFile.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 50;

std::string AssetsDir() {
    const char* env = std::getenv("KX_ASSETS_DIR");
    return env != nullptr && *env != '\0' ? env : "assets";
}

void BM_RacerRound(benchmark::State& state) {
    engine::EngineOptions options;
    options.frameDelta = kStep;
    options.seed = 1;
    engine::Engine engine(options);
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(AssetsDir());
    engine::Resources::Install(engine);
    engine::ProjectSettingsFile::Apply(engine::Resources::Root());
    Karvex::RegisterAllTypes(engine::TypeRegistry::Instance());
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    auto map = engine::Resources::Load<engine::Prefab>("Maps/RiotMap1");
    auto racer = engine::Resources::Load<engine::Prefab>("Prefabs/Racer");
    if (!map || !racer) {
        state.SkipWithError("no shipped map or racer template (set KX_ASSETS_DIR)");
        return;
    }
    // The track without its Map component: floor, walls, boxes and route, under a surface.
    engine::GameObject* level = engine::GameObject::Create("Level");
    auto* surface = level->AddComponent<engine::NavMeshSurface>();
    surface->SetLayerMask(engine::LayerMask::GetMask({"Ground"}));
    for (const char* part : {"Floor", "Walls", "ClimbableBoxes", "Route"})
        engine::Instantiate(map->root()->transform().Find(part)->gameObject(), &level->transform());
    engine.RunFrames(1);
    surface->BuildNavMesh();
    auto* path = level->GetComponentInChildren<Karvex::AIPathHandler>();

    // Racers five abreast, spread over the first 30 m of the track, all before its middle.
    const int count = static_cast<int>(state.range(0));
    const int rows = (count + 4) / 5;
    std::vector<Karvex::AIController*> racers;
    for (int i = 0; i < count; ++i) {
        const float x = -4.f + 2.f * static_cast<float>(i % 5) + (i / 5 % 2 ? 1.f : 0.f);
        const float z = 4.f + 30.f * static_cast<float>(i / 5) / static_cast<float>(rows);
        engine::GameObject* go =
            engine::Instantiate(*racer->root(), engine::Vector3{x, 0.f, z}, engine::Quaternion::Identity());
        auto* ai = go->GetComponent<Karvex::AIController>();
        ai->Init(path);
        ai->SetStateNavigation();
        racers.push_back(ai);
    }
    engine.RunFrames(kWarmUpFrames);

    // Every run times the same 10 simulated seconds of the race (the iteration count is fixed), and
    // counts the racers that cross the middle of the track, past the branch, meanwhile.
    const float middle = 40.f;
    long crossed = 0;
    long frames = 0;
    std::vector<bool> passed(racers.size(), false);
    for (auto _ : state) {
        engine.RunFrames(1);
        ++frames;
        state.PauseTiming();
        for (size_t i = 0; i < racers.size(); ++i)
            if (!passed[i] && racers[i]->transform().position().z > middle) {
                passed[i] = true;
                ++crossed;
            }
        state.ResumeTiming();
    }
    state.counters["racers"] = static_cast<double>(count);
    state.counters["passed_per_s"] = static_cast<double>(crossed) / (static_cast<double>(frames) * kStep);
}

BENCHMARK(BM_RacerRound)
    ->Arg(19)
    ->Arg(20)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

} // namespace
