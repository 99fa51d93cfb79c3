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
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A leaderboard-like scroll list: 200 rows, each an image with a name label and a points label.
void BM_UiLayoutScrollList200(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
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
    contentRect->SetAnchorMin({0.f, 1.f});
    contentRect->SetAnchorMax({1.f, 1.f});
    contentRect->SetPivot({0.5f, 1.f});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 8.f;
    column->childForceExpandHeight = false;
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
    for (auto _ : state) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*viewRect);
        benchmark::DoNotOptimize(contentRect->rect().height);
    }
}
BENCHMARK(BM_UiLayoutScrollList200);

} // namespace
