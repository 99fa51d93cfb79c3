// Cost of a bot's probes: a sphere cast down from the centre of its own capsule for the ground and
// forward casts for obstacles, all starting inside the caster's capsule, on the benchmark map.

#include "bench/BenchMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using engine::Vector3;

constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kCentreY = 0.9f;
constexpr float kGroundProbeRadius = 0.3f;
constexpr float kGroundProbeLength = 1.2f;
constexpr float kForwardProbeLength = 2.f;

// A map with `count` bots standing on it: capsule bodies with their centre 0.9 above their feet.
class ProbeScene {
public:
    explicit ProbeScene(int count) {
        engine_.AddSystem(std::make_unique<engine::PhysicsWorld>());
        for (const bench::Block& b : bench::MapBlocks(true)) {
            engine::GameObject* go = engine::GameObject::Create("Block");
            go->transform().SetPositionAndRotation(b.center, b.rotation);
            go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
        }
        engine::RandomGenerator random(11);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Bot");
            go->transform().SetPosition({random.Range(-8.f, 8.f), 0.05f, random.Range(-90.f, 90.f)});
            auto* capsule = go->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(kRadius);
            capsule->SetHeight(kHeight);
            capsule->SetCenter({0.f, kCentreY, 0.f});
            go->AddComponent<engine::Rigidbody>()->SetConstraints(
                engine::RigidbodyConstraints::FreezeRotation);
            bots_.push_back(&go->transform());
        }
        engine_.RunFrames(30); // land and settle
    }

    // One bot's probes of a step: ground below, straight ahead and both sides ahead.
    int Probe(const engine::Transform& bot) {
        const Vector3 centre = bot.position() + Vector3(0.f, kCentreY, 0.f);
        engine::RaycastHit hit;
        int hits = 0;
        hits +=
            engine::Physics::SphereCast(centre, kGroundProbeRadius, Vector3::Down(), hit, kGroundProbeLength);
        for (const Vector3& dir :
             {Vector3(0.f, 0.f, 1.f), Vector3(0.5f, 0.f, 0.87f), Vector3(-0.5f, 0.f, 0.87f)})
            hits += engine::Physics::SphereCast(centre, kRadius, dir, hit, kForwardProbeLength);
        return hits;
    }

    const std::vector<engine::Transform*>& bots() const { return bots_; }

private:
    engine::Engine engine_;
    std::vector<engine::Transform*> bots_;
};

// One ground cast from inside a bot's capsule, among 20 bots.
void BM_ProbeCast_Ground(benchmark::State& state) {
    ProbeScene scene(20);
    const engine::Transform& bot = *scene.bots().front();
    const Vector3 centre = bot.position() + Vector3(0.f, kCentreY, 0.f);
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits +=
            engine::Physics::SphereCast(centre, kGroundProbeRadius, Vector3::Down(), hit, kGroundProbeLength);
    }
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProbeCast_Ground)->Unit(benchmark::kMicrosecond);

// One forward cast of the capsule's own radius from its centre, among 20 bots.
void BM_ProbeCast_Forward(benchmark::State& state) {
    ProbeScene scene(20);
    const engine::Transform& bot = *scene.bots().front();
    const Vector3 centre = bot.position() + Vector3(0.f, kCentreY, 0.f);
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            engine::Physics::SphereCast(centre, kRadius, {0.f, 0.f, 1.f}, hit, kForwardProbeLength));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProbeCast_Forward)->Unit(benchmark::kMicrosecond);

// Every bot's probes of one step (four casts each): the probing share of a frame.
void BM_ProbingBots(benchmark::State& state) {
    ProbeScene scene(static_cast<int>(state.range(0)));
    long hits = 0;
    for (auto _ : state)
        for (const engine::Transform* bot : scene.bots())
            hits += scene.Probe(*bot);
    state.counters["hits/bot"] = static_cast<double>(hits) / static_cast<double>(state.iterations()) /
                                 static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_ProbingBots)->Arg(20)->Arg(160)->Unit(benchmark::kMicrosecond);

} // namespace
