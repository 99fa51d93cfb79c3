#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class TypeRegistry;

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup final : public Behaviour {
public:
    ToggleGroup() = default;

    // Whether the last toggle that is on may be turned off.
    bool allowSwitchOff = false;

    // The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    // True when one of its toggles is on.
    bool AnyTogglesOn() const;
    // Turns every toggle off (notifying), when switching off is allowed.
    void SetAllTogglesOff();

    // Bookkeeping (Toggle calls these).
    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    void NotifyToggleOn(Toggle& t);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
