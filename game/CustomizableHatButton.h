#pragma once

#include "game/CustomizableButton.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace Karvex {

// A hat item button: its image shows the hat, slightly greyed while locked.
class CustomizableHatButton : public CustomizableButton {
public:
    // The hat picture.
    engine::Ref<engine::Image> _hatImage;

    // Also tints the hat picture: (0.9, 0.9, 0.9) while locked, white otherwise.
    void SetUnlockableState(CustomizableButtonState state) override;
    // Shows `sprite` as the hat picture.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
