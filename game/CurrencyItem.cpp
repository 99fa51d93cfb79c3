/*
 * Tells the type registry which members of a currency item are serialised, namely its currency
 * type and its icon.
 */
#include "game/CurrencyItem.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"

namespace Karvex {

void CurrencyItem::Register(engine::TypeRegistry& r) {
    r.Component<CurrencyItem>("CurrencyItem")
        .Field("currencyType", &CurrencyItem::currencyType)
        .Field("iconCurrency", &CurrencyItem::iconCurrency);
}

} // namespace Karvex
