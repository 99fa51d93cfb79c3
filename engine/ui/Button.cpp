#include "engine/ui/Button.h"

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

} // namespace engine
