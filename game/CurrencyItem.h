#pragma once

#include "game/CurrencyManager.h"

#include <memory>

namespace Karvex {

// One currency the manager on the same object knows, with its icon.
class CurrencyItem : public KXBehaviour {
public:
    // Which currency.
    CurrencyManager::CurrencyType currencyType = CurrencyManager::CurrencyType::None;
    // Its icon.
    std::shared_ptr<engine::Sprite> iconCurrency;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
