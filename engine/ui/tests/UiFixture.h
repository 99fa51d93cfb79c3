#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <string>

namespace engine::testing {

// An engine with a screen of known size, an overlay canvas and a scripted pointer.
class UiTest : public EngineTest {
protected:
    UiTest() {
        UiScreen::SetSize(1000.f, 2000.f);
        pointer_ = std::make_shared<ScriptedPointerSource>();
        UiSystem::Current()->eventSystem().SetPointerSource(pointer_);
    }

    // A root overlay canvas at 1 canvas unit per pixel.
    Canvas& MakeCanvas(const std::string& name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        return *go->AddComponent<Canvas>();
    }
    // A child rectangle.
    RectTransform& MakeRect(Transform& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return *rt;
    }
    // A centred child of fixed size at `pos` from the parent's centre.
    RectTransform& MakeBox(Transform& parent, const std::string& name, Vector2 pos, Vector2 size) {
        return MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    }
    // Same, with an image that catches pointers.
    Image& MakeImage(Transform& parent, const std::string& name, Vector2 pos, Vector2 size) {
        RectTransform& rt = MakeBox(parent, name, pos, size);
        return *rt.gameObject().AddComponent<Image>();
    }
    // Presses and releases at `p`, then runs a frame so the event system handles them.
    void Tap(Vector2 p) {
        pointer_->Tap(p);
        Step();
    }

    std::shared_ptr<ScriptedPointerSource> pointer_;
};

inline bool Near(Vector2 a, Vector2 b, float tol = 1e-3f) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

} // namespace engine::testing
