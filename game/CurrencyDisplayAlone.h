#pragma once

#include "engine/core/Ref.h"
#include "game/CurrencyManager.h"

namespace engine {
class Image;
class RichText;
} // namespace engine

namespace Karvex {

// A price label: the icon of a currency beside a price, or "MAX" without the icon.
class CurrencyDisplayAlone : public KXBehaviour {
public:
    CurrencyManager::CurrencyType currencyType = CurrencyManager::CurrencyType::Ticket;
    engine::Ref<engine::RichText> tmpDisplay;
    engine::Ref<engine::Image> currencyIcon;
    float timeAnimCounter = 0.15f;

    // Shows the icon and `price`.
    void UpdatePriceText(int price);
    // Shows "MAX" and hides the icon.
    void IsMax();

    void OnEnable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
