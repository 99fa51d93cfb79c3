/*
 * Keeps amounts per currency in the SDK store and announces changes through a class-wide event. A
 * key is built from the type's name, reads and writes go straight to the store, and AddCurrency is
 * the path that also raises the event, with SubCurrency built on it. Awake must run before icons
 * are asked for, because it fills the item list that GetCurrencyIcon searches.
 */
#include "game/CurrencyManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "game/CurrencyItem.h"
#include "sdk/storage/ADataManager.h"

#include <algorithm>
#include <cctype>

namespace Karvex {

std::string CurrencyManager::KeyOf(CurrencyType type) {
    std::string name = NameOf(type);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return PREFIX + name;
}

const char* CurrencyManager::NameOf(CurrencyType type) {
    switch (type) {
    case CurrencyType::None:
        return "None";
    case CurrencyType::Ticket:
        return "Ticket";
    }
    return "Unknown";
}

int CurrencyManager::GetCurrency(CurrencyType type) const {
    return ADataManager::GetInt(KeyOf(type), 0);
}

void CurrencyManager::SetCurrency(CurrencyType type, int value) {
    ADataManager::SetInt(KeyOf(type), std::max(value, 0));
}

void CurrencyManager::AddCurrency(CurrencyType type, int value) {
    // In 64 bits so a large gain cannot wrap a big amount negative.
    const long long sum = static_cast<long long>(GetCurrency(type)) + value;
    ADataManager::SetInt(KeyOf(type), static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX)));
    // Raised after the store is written, so a listener that calls GetCurrency reads the new
    // amount. It is raised even when the amount did not change.
    onCurrencyValueChange.Raise(type);
}

void CurrencyManager::SubCurrency(CurrencyType type, int value) {
    // Negating INT32_MIN would overflow an int, so that value becomes a gain of INT32_MAX instead.
    AddCurrency(type, value == INT32_MIN ? INT32_MAX : -value);
}

bool CurrencyManager::CanBuy(CurrencyType type, int value) const {
    return static_cast<long long>(GetCurrency(type)) - value >= 0;
}

std::shared_ptr<engine::Sprite> CurrencyManager::GetCurrencyIcon(CurrencyType type) const {
    for (const auto& item : _currencyItems)
        if (item && item->currencyType == type)
            return item->iconCurrency;
    engine::Log::Error(std::string("There isn't currency item : ") + NameOf(type) +
                       " on the currency manager component");
    return nullptr;
}

// A duplicate returns before touching Instance or its own item list, so the first manager stays in
// charge.
void CurrencyManager::Awake() {
    KXBehaviour::Awake();
    if (Instance && Instance.Get() != this) {
        engine::Log::Warning("A singleton can only be instantiated once!");
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    _currencyItems.clear();
    for (CurrencyItem* item : gameObject().GetComponents<CurrencyItem>())
        _currencyItems.emplace_back(item);
}

void CurrencyManager::Start() {
    // Adding 0 keeps the amount but raises the event, which gives listeners their first value.
    for (const auto& item : _currencyItems)
        if (item)
            AddCurrency(item->currencyType, 0);
}

void CurrencyManager::OnDestroy() {
    KXBehaviour::OnDestroy();
    // A destroyed duplicate must not clear the reference to the live manager.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void CurrencyManager::Register(engine::TypeRegistry& r) {
    r.Enum<CurrencyType>("CurrencyManager.CurrencyType",
                         {{"None", CurrencyType::None}, {"Ticket", CurrencyType::Ticket}});
    r.Component<CurrencyManager>("CurrencyManager");
}

} // namespace Karvex
