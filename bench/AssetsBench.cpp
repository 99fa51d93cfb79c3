#include "engine/assets/JsonDocument.h"
#include "engine/assets/detail/CheckedJsonParse.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

#ifndef RIOT_ASSETS
#define RIOT_ASSETS "assets"
#endif

// The documents start-up parses most of: the "Game" scene and the map templates (name, bytes).
const std::vector<std::pair<std::string, std::string>>& StartupDocuments() {
    static const auto documents = [] {
        std::vector<std::pair<std::string, std::string>> out;
        const std::filesystem::path root = RIOT_ASSETS;
        std::vector<std::filesystem::path> paths{root / "Scenes" / "Game.json"};
        for (const auto& entry : std::filesystem::directory_iterator(root / "Maps"))
            if (entry.path().extension() == ".json")
                paths.push_back(entry.path());
        for (const auto& path : paths) {
            std::ostringstream bytes;
            bytes << std::ifstream(path, std::ios::binary).rdbuf();
            out.emplace_back(path.filename().string(), bytes.str());
        }
        return out;
    }();
    return documents;
}

// Game.json and the map templates, parsed as scenes and templates are. Arg 0: nlohmann's checked
// parser alone (the path before the fast reader); arg 1: JsonDocument::Parse as the game calls it.
void BM_ParseStartupDocuments(benchmark::State& state) {
    const auto& documents = StartupDocuments();
    const bool checkedOnly = state.range(0) == 0;
    size_t bytes = 0;
    for (const auto& [name, text] : documents)
        bytes += text.size();
    for (auto _ : state)
        for (const auto& [name, text] : documents)
            benchmark::DoNotOptimize(
                checkedOnly
                    ? engine::detail::ParseCheckedJson(text, name, engine::JsonDocument::Shape::Objects)
                    : engine::JsonDocument::Parse(text, name, engine::JsonDocument::Shape::Objects));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(checkedOnly ? "checked parser" : "fast reader");
}
BENCHMARK(BM_ParseStartupDocuments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
