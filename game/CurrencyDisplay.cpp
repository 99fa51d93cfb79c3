/*
 * Keeps the texts of one currency in step with the currency manager. Awake subscribes to the
 * manager's static change event and sets the icon, each event makes the display read the amount
 * again, and OnDestroy unsubscribes.
 */
#include "game/CurrencyDisplay.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/KxIntegerExtensions.h"
#include "game/KxStringExtensions.h"

#include <string>

namespace Karvex {

std::string CurrencyDisplay::Format(int amount) {
    return KxIntegerExtensions::ToGrouped(amount, 2);
}

void CurrencyDisplay::OnCurrencyChanged(CurrencyManager::CurrencyType type) {
    // The event is shared by all currencies, so changes of other types are dropped here.
    if (type != currencyType || !CurrencyManager::Instance)
        return;
    const int amount = CurrencyManager::Instance->GetCurrency(type);
    if (textDisplay)
        textDisplay->SetText(Format(amount));
    if (tmpDisplay) {
        // A tween still running on the text could overwrite the amount set below.
        engine::Tweens::KillTweensOf(tmpDisplay.Get());
        // The test reads the text on show, not the new amount. Plain digits are written back, so
        // the next change passes the test too.
        if (KxStringExtensions::TryParseInteger(tmpDisplay->text()))
            tmpDisplay->SetText(std::to_string(amount));
    }
}

void CurrencyDisplay::Awake() {
    KXBehaviour::Awake();
    // Subscribed from waking until destruction, not just while enabled, so a disabled display
    // still gets changes.
    CurrencyManager::onCurrencyValueChange.Add(this, &CurrencyDisplay::OnCurrencyChanged);
    if (currencyIcon && CurrencyManager::Instance)
        currencyIcon->SetSprite(CurrencyManager::Instance->GetCurrencyIcon(currencyType));
}

void CurrencyDisplay::OnEnable() {
    // The added amount is 0, so enabling the display grants nothing.
    if (CurrencyManager::Instance)
        CurrencyManager::Instance->AddCurrency(currencyType, 0);
}

void CurrencyDisplay::OnDestroy() {
    KXBehaviour::OnDestroy();
    // The static event outlives this object and must not keep a pointer to it.
    CurrencyManager::onCurrencyValueChange.Remove(this, &CurrencyDisplay::OnCurrencyChanged);
}

void CurrencyDisplay::Register(engine::TypeRegistry& r) {
    r.Component<CurrencyDisplay>("CurrencyDisplay")
        .Field("currencyType", &CurrencyDisplay::currencyType)
        .Field("textDisplay", &CurrencyDisplay::textDisplay)
        .Field("tmpDisplay", &CurrencyDisplay::tmpDisplay)
        .Field("currencyIcon", &CurrencyDisplay::currencyIcon)
        .Field("timeAnimCounter", &CurrencyDisplay::timeAnimCounter);
}

} // namespace Karvex
