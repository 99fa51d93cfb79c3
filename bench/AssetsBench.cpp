#include "engine/assets/JsonDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A content file's checked parse of one object with N keys (a large map): the duplicate-key check
// must stay linear in the number of keys.
void BM_ParseWideObject(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; i < state.range(0); ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::JsonDocument::Parse(text, "Wide.asset.json"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject)->Arg(1000)->Arg(100000);

} // namespace
