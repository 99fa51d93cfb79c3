#pragma once

#include "engine/core/Ref.h"
#include "game/CurrencyManager.h"

namespace engine {
class Image;
class RichText;
class Text;
} // namespace engine

namespace Karvex {

// Shows the amount of one currency and refreshes on every change of it.
//
// Rules:
// - The plain text shows the amount as "{0:0,0}" (thousands grouped with ",", at least two
//   digits: 5 shows "05").
// - The rich text is replaced (by plain digits) only while it reads as a whole number, so a
//   label such as "MAX" stays; its running tweens are stopped first.
class CurrencyDisplay : public KXBehaviour {
public:
    CurrencyManager::CurrencyType currencyType = CurrencyManager::CurrencyType::Ticket;
    // Plain text showing the amount.
    engine::Ref<engine::Text> textDisplay;
    // Rich text showing the amount.
    engine::Ref<engine::RichText> tmpDisplay;
    // The currency's icon.
    engine::Ref<engine::Image> currencyIcon;
    // Seconds of the counter animation (kept for content).
    float timeAnimCounter = 0.15f;

    // The plain text's format of `amount`.
    static std::string Format(int amount);
    // Refreshes the texts when `type` is this display's.
    void OnCurrencyChanged(CurrencyManager::CurrencyType type);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
