#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TypeRegistry;

// A control that raises onClick when pressed and released on it while interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    // Raised on each click.
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks from code (same guard as a pointer click).
    void Press();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
