#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemLanguage.h"
#include "sdk/core/BaseManager.h"
#include "sdk/i18n/I18nResourcesManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Chooses the language at start (stored, else the device's, else English), switches it, and
// translates keys into the current language.
class I18nManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -14;

    // The tables (set on the manager template).
    engine::Ref<I18nResourcesManager> i18NResourcesManager;
    // Raised after every successful language change.
    engine::Event<> onChange;

    // The text of `key`, or the key when no language is loaded, the key is missing or its text is empty.
    std::string GetString(const std::string& key, const engine::Object* debugObject = nullptr) const;
    // The current language ("" before the first load).
    std::string GetLanguage() const;
    // Loads and switches to `lang`, stores the choice and raises onChange; logs and keeps the
    // current language when it cannot be loaded.
    void SetLanguage(const std::string& lang);
    // The offered codes.
    std::vector<std::string> AvailableLanguages() const;
    // The flag of the current language.
    std::shared_ptr<engine::Sprite> GetCurrentSprite() const;
    // The flag of `lang`.
    std::shared_ptr<engine::Sprite> GetLangSprite(const std::string& lang) const;
    // The code of a device language ("EN" for the ones without their own).
    static std::string LanguageCode(engine::SystemLanguage language);
    // The language to load at start, from the stored one, the device's and the catalog ("" for none).
    static std::string ChooseLanguage(bool hasStored, const std::string& stored,
                                      engine::SystemLanguage device, const I18nCatalog* catalog);

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
