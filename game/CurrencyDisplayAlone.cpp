/*
 * Shows a price or the word MAX beside a currency icon. It does not follow currency changes: other
 * code calls UpdatePriceText or IsMax, and the last call decides what is shown.
 */
#include "game/CurrencyDisplayAlone.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"

#include <string>

namespace Karvex {

void CurrencyDisplayAlone::UpdatePriceText(int price) {
    // Brings back the icon that IsMax hides.
    if (currencyIcon)
        currencyIcon->gameObject().SetActive(true);
    if (tmpDisplay) {
        engine::Tweens::KillTweensOf(tmpDisplay.Get());
        tmpDisplay->SetText(std::to_string(price));
    }
}

// Switches the display to its maximum state; despite the name it tests and returns nothing.
void CurrencyDisplayAlone::IsMax() {
    if (tmpDisplay)
        tmpDisplay->SetText("MAX");
    if (currencyIcon)
        currencyIcon->gameObject().SetActive(false);
}

void CurrencyDisplayAlone::OnEnable() {
    if (!currencyIcon)
        return;
    if (CurrencyManager::Instance)
        currencyIcon->SetSprite(CurrencyManager::Instance->GetCurrencyIcon(currencyType));
    // Enabling shows the icon again even after IsMax, so IsMax has to be called after enabling for
    // the icon to stay hidden.
    currencyIcon->gameObject().SetActive(true);
}

void CurrencyDisplayAlone::Register(engine::TypeRegistry& r) {
    r.Component<CurrencyDisplayAlone>("CurrencyDisplayAlone")
        .Field("currencyType", &CurrencyDisplayAlone::currencyType)
        .Field("tmpDisplay", &CurrencyDisplayAlone::tmpDisplay)
        .Field("currencyIcon", &CurrencyDisplayAlone::currencyIcon)
        .Field("timeAnimCounter", &CurrencyDisplayAlone::timeAnimCounter);
}

} // namespace Karvex
