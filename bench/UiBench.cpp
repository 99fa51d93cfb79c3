/*
 * Measures what laying out a long scroll list costs in three cases: a forced rebuild, a pass in
 * which nothing changed, and a pass after one label changed. Each benchmark makes its own engine
 * and then builds the same list, so the three numbers can be compared. The first calls the
 * rebuilder on the viewport directly, while the other two go through the UI system's canvas update
 * and run it once before timing starts, which leaves only the cost of later passes in the loop.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A leaderboard-like scroll list: 200 rows, each an image with a name label and a points label.
// Returns the viewport.
engine::RectTransform& ScrollList200() {
    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>();
    engine::GameObject* view = engine::GameObject::Create("Viewport");
    view->transform().SetParent(&canvasGo->transform(), false);
    auto* viewRect = view->AddComponent<engine::RectTransform>();
    viewRect->SetSizeDelta({1000.f, 1600.f});
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::GameObject::Create("Content");
    content->transform().SetParent(&view->transform(), false);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // Anchored across the viewport's top edge with the pivot at the top, so the content takes the
    // viewport's width and grows downwards as the fitter sets its height.
    contentRect->SetAnchorMin({0.f, 1.f});
    contentRect->SetAnchorMax({1.f, 1.f});
    contentRect->SetPivot({0.5f, 1.f});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 8.f;
    column->childForceExpandHeight = false;
    // The height to reach is 200 rows of 120 plus 199 gaps of 8, so 24000 + 1592 = 25592, about
    // sixteen times the viewport's 1600.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(contentRect);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* row = engine::GameObject::Create("Row" + std::to_string(i));
        row->transform().SetParent(&content->transform(), false);
        row->AddComponent<engine::RectTransform>();
        row->AddComponent<engine::Image>();
        row->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120.f;
        // BM_UiLayoutScrollList200_OneTextChanged finds its label by position, so Points has to
        // stay the second child of the row.
        for (const char* label : {"Name", "Points"}) {
            engine::GameObject* t = engine::GameObject::Create(label);
            t->transform().SetParent(&row->transform(), false);
            auto* rt = t->AddComponent<engine::RectTransform>();
            rt->SetAnchorMin({0.f, 0.f});
            rt->SetAnchorMax({1.f, 1.f});
            rt->SetSizeDelta({0.f, 0.f});
            auto* text = t->AddComponent<engine::Text>();
            text->SetFontSize(45.f);
            text->SetText(std::string(label) + " " + std::to_string(i));
        }
    }
    return *viewRect;
}

// A full layout of the list, as a frame where it changed pays.
void BM_UiLayoutScrollList200(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    engine::RectTransform& view = ScrollList200();
    for (auto _ : state) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(view);
        benchmark::DoNotOptimize(view.rect().height);
    }
}
BENCHMARK(BM_UiLayoutScrollList200);

// The UI's layout step on frames where nothing in the list changed.
void BM_UiLayoutScrollList200_Unchanged(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    engine::RectTransform& view = ScrollList200();
    engine::UiSystem* ui = engine::UiSystem::Current();
    ui->UpdateCanvases();
    for (auto _ : state) {
        ui->UpdateCanvases();
        benchmark::DoNotOptimize(view.rect().height);
    }
}
BENCHMARK(BM_UiLayoutScrollList200_Unchanged);

// The same when one row's label changes every frame.
void BM_UiLayoutScrollList200_OneTextChanged(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    engine::RectTransform& view = ScrollList200();
    engine::UiSystem* ui = engine::UiSystem::Current();
    // Walks from the viewport to the content, to row 0, to its second child. A child added ahead
    // of one of these would shift the indices and lead to another object.
    auto* label = view.transform()
                      .children()[0]
                      ->children()[0]
                      ->children()[1]
                      ->gameObject()
                      .GetComponent<engine::Text>();
    ui->UpdateCanvases();
    int frame = 0;
    for (auto _ : state) {
        // The number differs from that of the previous iteration, also at the wrap from 999 to 0,
        // and the text stays within ten characters.
        label->SetText("Points " + std::to_string(frame++ % 1000));
        ui->UpdateCanvases();
        benchmark::DoNotOptimize(view.rect().height);
    }
}
BENCHMARK(BM_UiLayoutScrollList200_OneTextChanged);

} // namespace
