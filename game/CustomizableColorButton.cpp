/*
 * Adds a colour swatch to the item button. Init must come before SetColor, because it finds the
 * image that SetColor paints.
 */
#include "game/CustomizableColorButton.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Karvex {

engine::Image* CustomizableColorButton::background() const {
    return _background.Get();
}

void CustomizableColorButton::Init(const std::string& id) {
    CustomizableButton::Init(id);
    _background = GetComponent<engine::Image>();
}

void CustomizableColorButton::SetColor(const engine::Color& color) {
    Color = color;
    // Without a background the colour is still stored, but a later Init does not paint it.
    if (_background)
        _background->SetColor(color);
}

void CustomizableColorButton::SetColor(const engine::Color& color,
                                       std::shared_ptr<engine::Material> material) {
    // Delegates to the other overload, so storing and painting stay in one place.
    SetColor(color);
    Material = std::move(material);
}

void CustomizableColorButton::Register(engine::TypeRegistry& r) {
    r.Component<CustomizableColorButton>("CustomizableColorButton").Base<CustomizableButton>();
}

} // namespace Karvex
