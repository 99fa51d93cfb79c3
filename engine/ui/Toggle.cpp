/*
 * Holds an on/off state and keeps the mark and the group in step with it. Clicks and both public
 * setters end in Set, which asks the group's rule, stores the state, lets the group turn the
 * others off, updates the mark and finally raises the event. The toggle is registered with its
 * group only while enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get())
        g->RegisterToggle(*this);
    ShowGraphic();
}

// Leaves the group's list but keeps isOn_, so the state is still there when the toggle is enabled
// again.
void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get())
        g->UnregisterToggle(*this);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

// Silences only this toggle's event; others that the group turns off as a result still raise
// theirs.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_)
        return;
    ToggleGroup* g = group_.Get();
    // The group keeps its last toggle on unless it allows switching off.
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff && g->ActiveToggles().size() <= 1 &&
        isActiveAndEnabled())
        return;
    // Must be stored before the group is told. The group then counts two active toggles, so the
    // old one passes the check above and can go off.
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled())
        g->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get())
        old->UnregisterToggle(*this);
    group_ = g;
    // A disabled toggle only stores the group here; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(*this);
        if (isOn_)
            g->NotifyToggleOn(*this);
    }
}

// Hides the mark by tinting its alpha to 0, leaving the graphic itself enabled.
void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic_.Get())
        g->SetTransitionTint(Color(1.f, 1.f, 1.f, isOn_ ? 1.f : 0.f));
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    SetIsOn(!isOn_);
}

void Toggle::Register(TypeRegistry& r) {
    r.Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_);
}

} // namespace engine
