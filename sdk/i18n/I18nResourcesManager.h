#pragma once

#include "engine/assets/Sprite.h"
#include "sdk/core/BaseManager.h"
#include "sdk/i18n/I18nCatalog.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The translation tables: loads "I18n/<CODE>" merged over "I18nBase/<CODE>" and answers lookups.
class I18nResourcesManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -15;

    using Table = std::map<std::string, std::string>;

    // The offered languages (set on the manager template).
    std::shared_ptr<I18nCatalog> catalog;

    // True when the catalog offers `lang`.
    bool HasLanguage(const std::string& lang) const;
    // Loads `lang` (nothing is reloaded when it is current); false when it is not offered or its
    // file is missing or invalid, and then the current tables stay.
    bool LoadLanguage(const std::string& lang);
    // The flat JSON object of strings at `path`, or nullopt (logged).
    std::optional<Table> LoadStrings(const std::string& path, bool logMissing = true);
    // The text of `key`, or the key itself (a missing key is logged at every lookup).
    std::string GetString(const std::string& key, const engine::Object* debugObject = nullptr) const;
    // The flag of `lang` ("Sprites/I18n/<CODE>"), or nullptr.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& lang) const;
    // The catalog's codes (empty without a catalog).
    std::vector<std::string> AvailableLanguages() const;
    // The loaded language ("" before the first load).
    const std::string& CurrentLanguage() const { return _currentLanguage; }
    // True once a table is loaded.
    bool HasTable() const { return _currentStrings.has_value(); }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    std::optional<Table> _currentStrings;
    std::string _currentLanguage;
};

} // namespace Karvex::Corevane
