/*
 * Runs the UI's share of each frame: pointer events first, then canvas placement and layout after
 * the late updates. Canvases register themselves here and are held by Ref handles; a fingerprint
 * per root canvas lets unchanged layouts be skipped.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    if (engine == nullptr)
        return nullptr;
    if (auto* ui = engine->GetSystem<UiSystem>())
        return ui;
    return engine->AddSystem(std::make_unique<UiSystem>());
}

void UiSystem::PreUpdate() {
    events_.Process();
}

void UiSystem::PostLateUpdate() {
    UpdateCanvases();
}

void UiSystem::UpdateCanvases() {
    // A copied list, so canvases that register or unregister during layout do not disturb the
    // loops. All roots are placed before the first layout, so layout works from current
    // placements.
    const std::vector<Canvas*> live = canvases();
    for (Canvas* c : live)
        if (c->isRootCanvas())
            c->UpdatePlacement();
    for (Canvas* c : live) {
        if (!c->isRootCanvas())
            continue;
        LayoutFingerprint& layout = layouts_[c->GetInstanceID()];
        if (!layout.Changed(c->rectTransform()))
            continue;
        LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
        // Taken after the rebuild, so the changes the rebuild itself made do not count as new
        // input next time.
        layout.Take(c->rectTransform());
    }
}

void UiSystem::SetScreenSize(Vector2 size) {
    // Each side is raised to at least 1, so 0 x 500 becomes 1 x 500.
    screen_ = {size.x < 1.f ? 1.f : size.x, size.y < 1.f ? 1.f : size.y};
    for (Canvas* c : canvases())
        c->UpdatePlacement();
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (const Ref<Canvas>& c : canvases_)
        if (Canvas* canvas = c.Get(); canvas && canvas->isActiveAndEnabled())
            out.push_back(canvas);
    return out;
}

void UiSystem::Register(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    // Drops the old fingerprint, so a canvas enabled again is not compared with its state from
    // before.
    layouts_.erase(canvas.GetInstanceID());
    canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    layouts_.erase(canvas.GetInstanceID());
}

} // namespace engine
