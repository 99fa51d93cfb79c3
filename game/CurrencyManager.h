#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace Karvex {

class CurrencyItem;

// The scene's currency kit: one stored amount per currency, under "CURRENCY_" + the upper-case
// name, through the SDK store.
//
// Rules:
// - Amounts are read from the store on every use; nothing is cached. They never go below 0.
// - AddCurrency and SubCurrency raise onCurrencyValueChange (class-wide; every display hears
//   every change and keeps its own type). SetCurrency raises nothing.
// - One manager per scene: a second one warns and destroys its own object.
class CurrencyManager : public KXBehaviour {
public:
    static constexpr int kExecutionOrder = -1;

    // The currencies.
    enum class CurrencyType : int32_t { None = 0, Ticket = 1 };

    static constexpr const char* PREFIX = "CURRENCY_";
    // The scene's manager.
    static inline engine::Ref<CurrencyManager> Instance;
    // Raised with the type whose amount changed.
    static inline engine::Event<CurrencyType> onCurrencyValueChange;

    // The stored key of `type` ("CURRENCY_TICKET").
    static std::string KeyOf(CurrencyType type);
    // The type's name ("Ticket").
    static const char* NameOf(CurrencyType type);

    // The stored amount (0 when none).
    int GetCurrency(CurrencyType type) const;
    // Stores `value` (at least 0) without an event.
    void SetCurrency(CurrencyType type, int value);
    // Stores max(amount + value, 0), then raises the change event.
    void AddCurrency(CurrencyType type, int value);
    // Stores max(amount - value, 0), then raises the change event.
    void SubCurrency(CurrencyType type, int value);
    // Whether the amount covers `value`.
    bool CanBuy(CurrencyType type, int value) const;
    // The icon of the first item of `type`; none (logged) when there is no such item.
    std::shared_ptr<engine::Sprite> GetCurrencyIcon(CurrencyType type) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::vector<engine::Ref<CurrencyItem>> _currencyItems;
};

} // namespace Karvex
