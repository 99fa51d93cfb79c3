/*
 * Shows and hides a menu and guards its leaving buttons. A click sets `_leaving`, disables the
 * whole group and hands the continuation to the interstitial call; Display clears the flag and
 * enables the buttons again.
 */
#include "game/AMenu.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/SdkCalls.h"

namespace Karvex {

void AMenu::Display() {
    _leaving = false;
    for (auto& b : _leavingButtons)
        if (b)
            b->SetInteractable(true);
    gameObject().SetActive(true);
}

void AMenu::Hide() {
    gameObject().SetActive(false);
}

void AMenu::AddLeavingButton(engine::Button* button, std::function<void()> next) {
    if (button == nullptr)
        return;
    _leavingButtons.emplace_back(button);
    // The listener may outlive the menu, so it holds a checked reference and does nothing once the
    // menu is gone.
    engine::Ref<AMenu> self(this);
    button->onClick.AddListener([self, next = std::move(next)] {
        if (!self || self->_leaving)
            return;
        // Set before the call: the interstitial may run the continuation inside it.
        self->_leaving = true;
        for (auto& b : self->_leavingButtons)
            if (b)
                b->SetInteractable(false);
        SdkCalls::ShowInterstitial(next);
    });
}

void AMenu::Register(engine::TypeRegistry& r) {
    r.Component<AMenu>("AMenu");
}

} // namespace Karvex
