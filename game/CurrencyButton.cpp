/*
 * Runs a button that grants currency in one of three ways. Awake hides the optional icons and
 * price, then finds the manager and the button; OnEnable shows what the chosen way needs and
 * attaches the click handler, which OnDisable removes. OnClick routes the click through an ad or a
 * payment, and each path ends in the same grant step.
 */
#include "game/CurrencyButton.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/core/KXManager.h"

#include <string>

namespace Karvex {

namespace {
void Show(const engine::Ref<engine::Image>& image, bool on) {
    if (image)
        image->gameObject().SetActive(on);
}
void Show(const engine::Ref<engine::Text>& text, bool on) {
    if (text)
        text->gameObject().SetActive(on);
}
Corevane::AdsManager* Ads() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    return kx ? kx->adsManager.Get() : nullptr;
}
} // namespace

void CurrencyButton::Awake() {
    KXBehaviour::Awake();
    // These start hidden whatever the scene has set, and OnEnable shows just those of the chosen
    // way.
    Show(rewardedIcon, false);
    Show(currencyIcon, false);
    Show(priceText, false);
    if (textValue)
        textValue->SetText(std::to_string(value));
    _currencyManager = CurrencyManager::Instance;
    if (!_currencyManager) {
        engine::Log::Error("There is no Currency manager in this scene", this);
        SetEnabled(false);
        // Leaving here keeps `button` unset as well, so OnEnable stops at its first test.
        return;
    }
    button = gameObject().GetComponent<engine::Button>();
}

void CurrencyButton::OnEnable() {
    if (!_currencyManager || !button || _hasHandler)
        return;
    switch (obtainableBy) {
    case ObtainableBy::Inter:
        break;
    case ObtainableBy::Rewarded:
        Show(rewardedIcon, true);
        break;
    case ObtainableBy::Currency:
        Show(priceText, true);
        if (priceText)
            priceText->SetText(std::to_string(priceCurrency));
        Show(currencyIcon, true);
        if (currencyIcon)
            currencyIcon->SetSprite(_currencyManager->GetCurrencyIcon(typeNeeded));
        break;
    // The enum skips 2, so serialised data can hold a value without a case. Such a button gets no
    // click handler.
    default:
        engine::Log::Error("CurrencyButton: obtainableBy " + std::to_string(static_cast<int>(obtainableBy)) +
                               " is out of range",
                           this);
        return;
    }
    // The handler captures a plain `this`, so it must not outlive the component. The returned id
    // lets OnDisable remove this one listener and leave others on the button alone.
    _clickHandler = button->onClick.AddListener([this] { OnClick(); });
    _hasHandler = true;
}

void CurrencyButton::OnDisable() {
    if (_hasHandler && button)
        button->onClick.RemoveListener(_clickHandler);
    _hasHandler = false;
}

void CurrencyButton::OnClick() {
    engine::Ref<CurrencyManager> manager = _currencyManager;
    // Copies the manager reference, type and amount instead of using `this`, because an ad may
    // finish after this component is gone. The grant is therefore the amount set at the time of
    // the click.
    const auto earn = [manager, type = typeEarned, amount = value] {
        if (manager)
            manager->AddCurrency(type, amount);
    };
    switch (obtainableBy) {
    case ObtainableBy::Inter:
        if (auto* ads = Ads())
            ads->ShowInterstitial(earn, -1.f, false);
        else
            earn();
        break;
    case ObtainableBy::Rewarded:
        if (auto* ads = Ads())
            ads->ShowRewarded(
                [earn](bool granted) {
                    // The amount is granted only if the callback reports the reward as granted.
                    if (granted)
                        earn();
                },
                "RewardedCurrency");
        break;
    case ObtainableBy::Currency:
        // The price is checked before it is taken, and taken before the grant. With a price of 50
        // and a value of 3, a click adds -50 of typeNeeded and 3 of typeEarned, or changes nothing
        // if CanBuy refuses.
        if (manager && manager->CanBuy(typeNeeded, priceCurrency)) {
            manager->AddCurrency(typeNeeded, -priceCurrency);
            earn();
        }
        break;
    }
}

void CurrencyButton::Register(engine::TypeRegistry& r) {
    r.Enum<ObtainableBy>("CurrencyButton.ObtainableBy", {{"Inter", ObtainableBy::Inter},
                                                         {"Rewarded", ObtainableBy::Rewarded},
                                                         {"Currency", ObtainableBy::Currency}});
    r.Component<CurrencyButton>("CurrencyButton")
        .Field("value", &CurrencyButton::value)
        .Field("textValue", &CurrencyButton::textValue)
        .Field("typeEarned", &CurrencyButton::typeEarned)
        .Field("obtainableBy", &CurrencyButton::obtainableBy)
        .Field("rewardedIcon", &CurrencyButton::rewardedIcon)
        .Field("typeNeeded", &CurrencyButton::typeNeeded)
        .Field("priceCurrency", &CurrencyButton::priceCurrency)
        .Field("currencyIcon", &CurrencyButton::currencyIcon)
        .Field("priceText", &CurrencyButton::priceText);
}

} // namespace Karvex
