#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/CurrencyManager.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace Karvex {

// A button that earns an amount of a currency: after an interstitial, after the rewarded video
// "RewardedCurrency", or by exchanging another currency.
//
// Rules:
// - It holds exactly one click handler while enabled (added on enable, removed on disable), so
//   re-enabling never grants twice per click.
// - Without a CurrencyManager in the scene it logs an error and disables itself.
class CurrencyButton : public KXBehaviour {
public:
    // How the amount is earned.
    enum class ObtainableBy : int32_t { Inter = 0, Rewarded = 1, Currency = 3 };

    // Amount earned per click.
    int value = 0;
    // Shows `value`.
    engine::Ref<engine::Text> textValue;
    // The currency earned.
    CurrencyManager::CurrencyType typeEarned = CurrencyManager::CurrencyType::Ticket;
    ObtainableBy obtainableBy = ObtainableBy::Inter;
    // Badge shown for the rewarded way.
    engine::Ref<engine::Image> rewardedIcon;
    // Exchange: the currency paid and its price.
    CurrencyManager::CurrencyType typeNeeded = CurrencyManager::CurrencyType::None;
    int priceCurrency = 0;
    // Exchange: the icon of the currency paid and the price label.
    engine::Ref<engine::Image> currencyIcon;
    engine::Ref<engine::Text> priceText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void OnClick();

    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<engine::Button> button;
    engine::HandlerId _clickHandler{};
    bool _hasHandler = false;
};

} // namespace Karvex
