/*
 * Times the engine's bare frame loop and its object copying with Google Benchmark. Three
 * benchmarks fill a fresh engine with objects of one script each, take one untimed step to keep
 * first-frame work out of the figures, then time one step per iteration. Their scripts update, do
 * nothing or resume a routine. The last benchmark copies a template tree and destroys the copy
 * again.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Script {
public:
    void Update() override { angle += 1.f; }
    float angle = 0.f;
};

class Idle : public engine::Script {};

class Waiter : public engine::Script {
public:
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    int ticks = 0;
};

// Frame cost with N behaviours that all update.
void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(1000)->Arg(10000);

// Behaviours without per-frame callbacks must cost nothing per frame.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Idle")->AddComponent<Idle>();
    engine.Step();
    for (auto _ : state)
        engine.Step();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000);

// A frame where every behaviour resumes a timed routine.
void BM_FrameWithRoutines(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Arg(10000);

// Instancing a template of 50 objects (a root with 49 children in a small tree), then destroying it.
void BM_InstantiateTemplate50(benchmark::State& state) {
    engine::Engine engine;
    engine::GameObject* root = engine::GameObject::Create("Template");
    engine::Transform* parent = &root->transform();
    // Every seventh part becomes the parent of the next seven: parts 1 to 7 hang under the root, 8
    // to 14 under part 7, and so on down to 43 to 49 under part 42.
    for (int i = 1; i < 50; ++i) {
        engine::GameObject* child = engine::GameObject::Create("Part");
        child->AddComponent<Idle>();
        child->transform().SetParent(parent, false);
        if (i % 7 == 0)
            parent = &child->transform();
    }
    root->SetActive(false);
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        // Destroyed within the iteration, so copies don't pile up and the timing covers both
        // halves.
        engine::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateTemplate50);

} // namespace

// Defines the program's main, which runs the registered benchmarks of the files linked with it; a
// second one would clash at link time.
BENCHMARK_MAIN();
