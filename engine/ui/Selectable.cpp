/*
 * Keeps a control's pressed and interactable state and shows it as a tint on a target graphic. The
 * setters and pointer handlers here change the state first and then call RefreshState, which works
 * out the tint afresh from the current values.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// A pure virtual destructor still needs a body, because derived destructors call it.
Selectable::~Selectable() = default;

// Forgets a held press, so the control doesn't come back looking pressed.
void Selectable::OnDisable() {
    pressed_ = false;
    RefreshState();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// Tints the new graphic only; the previous one keeps its last tint.
void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed_ = true;
    RefreshState();
}

// Has no interactable check, so a control switched off while held still lets go of its press.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshState();
}

// Disabled wins over pressed, and pressed over normal. Assigning the public transition or colors
// fields doesn't re-tint by itself, so call this afterwards.
void Selectable::RefreshState() {
    Graphic* g = targetGraphic_.Get();
    if (!g || transition != Transition::ColorTint)
        return;
    Color tint = colors.normalColor;
    if (!IsInteractable())
        tint = colors.disabledColor;
    else if (pressed_)
        tint = colors.pressedColor;
    g->SetTransitionTint(tint * colors.colorMultiplier);
}

void Selectable::ColorBlock::Register(TypeRegistry& r) {
    r.Record<Selectable::ColorBlock>("ColorBlock")
        .Field("normalColor", &Selectable::ColorBlock::normalColor)
        .Field("highlightedColor", &Selectable::ColorBlock::highlightedColor)
        .Field("pressedColor", &Selectable::ColorBlock::pressedColor)
        .Field("selectedColor", &Selectable::ColorBlock::selectedColor)
        .Field("disabledColor", &Selectable::ColorBlock::disabledColor)
        .Field("colorMultiplier", &Selectable::ColorBlock::colorMultiplier)
        .Field("fadeDuration", &Selectable::ColorBlock::fadeDuration);
}

void Selectable::Register(TypeRegistry& r) {
    r.Component<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic_);
}

} // namespace engine
