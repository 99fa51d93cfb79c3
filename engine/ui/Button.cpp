#include "engine/ui/Button.h"

#include "engine/assets/Reflection.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Not interactable must block clicks: screens use it as a re-entry guard.
    if (!IsInteractable())
        return;
    onClick.Invoke();
}

void Button::Register(TypeRegistry& r) {
    r.Component<Button>("Button").Base<Selectable>();
}

} // namespace engine
