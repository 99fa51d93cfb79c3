#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;
class TypeRegistry;

// An on/off control. Its `graphic` (the check mark) shows while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    void OnEnable() override;
    void OnDisable() override;

    // On or off.
    bool isOn() const { return isOn_; }
    // Sets the state; raises onValueChanged when it changed.
    void SetIsOn(bool on);
    // Sets the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    // Raised with the new state.
    UiEvent<bool> onValueChanged;
    // The mark shown while on.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    // The group it belongs to (may be missing).
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& data) override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Set(bool on, bool notify);
    void ShowGraphic() const;

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

} // namespace engine
