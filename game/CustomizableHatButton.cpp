/*
 * Adds a hat picture to the item button and tints it whenever the state changes. The base Init
 * ends by setting the locked state, so the tint is in place before SetSprite is called.
 */
#include "game/CustomizableHatButton.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"

namespace Karvex {

void CustomizableHatButton::SetUnlockableState(CustomizableButtonState state) {
    // The base stores the state and handles the border and icons; only the picture's tint is added
    // here.
    CustomizableButton::SetUnlockableState(state);
    if (_hatImage)
        _hatImage->SetColor(state == CustomizableButtonState::locked ? engine::Color(0.9f, 0.9f, 0.9f, 1.f)
                                                                     : engine::Color::White());
}

void CustomizableHatButton::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (_hatImage)
        _hatImage->SetSprite(std::move(sprite));
}

void CustomizableHatButton::Register(engine::TypeRegistry& r) {
    r.Component<CustomizableHatButton>("CustomizableHatButton")
        .Base<CustomizableButton>()
        .Field("_hatImage", &CustomizableHatButton::_hatImage);
}

} // namespace Karvex
