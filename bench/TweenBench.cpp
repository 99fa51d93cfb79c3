// Frame cost of many tweens running at once, as menus and level elements keep them.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Endless yoyo loops so the count stays the same on every timed frame.
void BM_FloatTweensFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::TweenManager>());
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f,
                           0.5f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.Step();
    for (auto _ : state)
        engine.Step();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloatTweensFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Transform moves, the game's common case: each tween writes a transform every frame.
void BM_TransformMoveTweensFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::TweenManager>());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Moved");
        engine::TweenMove(go->transform(), {0.f, 1.f, static_cast<float>(i % 100)}, 1.f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformMoveTweensFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
