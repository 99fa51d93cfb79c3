/*
 * Tracks registered toggles through Ref handles and enforces the single choice by calling back
 * into Toggle::SetIsOn. The toggles that are on are worked out afresh for each query, so no
 * separate record of the selection can go stale.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.Get(); toggle && toggle->isOn())
            out.push_back(toggle);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff() {
    const bool old = allowSwitchOff;
    // Lifted for the loop, whatever the setting was; otherwise the last active toggle would refuse
    // to go off.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles())
        t->SetIsOn(false);
    allowSwitchOff = old;
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    // Removing first prevents duplicates and drops dead handles; registering again moves the
    // toggle to the end.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
    toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

// Expects `on` to be on already, so that the others are not the last active toggle when they are
// switched off. The loop walks a copied list, so listeners may change toggles_ meanwhile.
void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (Toggle* t : ActiveToggles())
        if (t != &on)
            t->SetIsOn(false);
}

void ToggleGroup::Register(TypeRegistry& r) {
    r.Component<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

} // namespace engine
