/*
 * Loads one language at a time into a key-to-text table and looks texts up in it. LoadLanguage
 * checks the catalog, reads the language's own file through LoadStrings, fills gaps from the base
 * file and only then replaces the current table. GetString reads that table and falls back to the
 * key.
 */
#include "sdk/i18n/I18nResourcesManager.h"

#include "engine/assets/JsonDocument.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "sdk/storage/AResourcesManager.h"

#include <nlohmann/json.hpp>

namespace Karvex::Corevane {

namespace {
const std::string kPrefix = "[KXManager.i18nManager] ";
}

bool I18nResourcesManager::HasLanguage(const std::string& lang) const {
    return catalog && catalog->Contains(lang);
}

std::vector<std::string> I18nResourcesManager::AvailableLanguages() const {
    return catalog ? catalog->Languages() : std::vector<std::string>{};
}

bool I18nResourcesManager::LoadLanguage(const std::string& lang) {
    if (!HasLanguage(lang))
        return false;
    if (lang == _currentLanguage && _currentStrings)
        return true;
    // Built in a local variable, so a missing or invalid file returns before the current table or
    // language changes.
    std::optional<Table> table = LoadStrings("I18n/" + lang, true);
    if (!table)
        return false;
    // The base file is optional: a missing one is not logged, and an invalid one is logged but
    // does not stop the load. emplace keeps existing keys, so if both files have "play" and only
    // the base has "quit", just "quit" is added.
    if (std::optional<Table> base = LoadStrings("I18nBase/" + lang, false))
        for (auto& [key, text] : *base)
            table->emplace(key, std::move(text)); // the language's own texts win
    _currentStrings = std::move(table);
    _currentLanguage = lang;
    return true;
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::LoadStrings(const std::string& path,
                                                                             bool logMissing) {
    auto asset = AResourcesManager::Load<engine::TextAsset>(path);
    if (!asset) {
        if (logMissing)
            engine::Log::Error(kPrefix + "Translation file not found: " + path);
        return std::nullopt;
    }
    std::optional<Table> out;
    try {
        const nlohmann::json json = engine::JsonDocument::Parse(asset->text(), path);
        if (!json.is_object())
            throw std::runtime_error("expected a JSON object of strings, got " +
                                     std::string(json.type_name()));
        // Filled apart from the result, so a bad value halfway through rejects the whole file
        // instead of returning half a table.
        Table table;
        for (const auto& [key, value] : json.items()) {
            if (!value.is_string())
                throw std::runtime_error("the value of \"" + key + "\" is not a string");
            table[key] = value.get<std::string>();
        }
        out = std::move(table);
    } catch (const std::exception& e) {
        // Parse errors and the two throws above all end here, so callers see nullopt and no
        // exception, and the asset is still unloaded below.
        engine::Log::Error(kPrefix + "Invalid translation file " + path + ": " + e.what());
    }
    // The parsed table is all we keep; let the text go.
    engine::Resources::Unload(asset);
    return out;
}

std::string I18nResourcesManager::GetString(const std::string& key, const engine::Object* debugObject) const {
    if (!_currentStrings)
        return key;
    // A text that is present but empty is returned as ""; I18nManager::GetString turns it into the
    // key.
    if (auto it = _currentStrings->find(key); it != _currentStrings->end())
        return it->second;
    // With a loaded but empty table, as from a file holding {}, every lookup would miss, so none
    // is logged.
    if (_currentStrings->empty())
        return key;
    engine::Log::Error(kPrefix + "Couldn't find the " + _currentLanguage + " translation for \"" + key + "\"",
                       debugObject);
    return key;
}

std::shared_ptr<engine::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) const {
    return AResourcesManager::Load<engine::Sprite>("Sprites/I18n/" + lang);
}

void I18nResourcesManager::Register(engine::TypeRegistry& r) {
    r.Component<I18nResourcesManager>("I18nResourcesManager")
        .Field("catalog", &I18nResourcesManager::catalog)
        .Required();
}

} // namespace Karvex::Corevane
