/*
 * Picks the start language, switches languages and answers translation lookups, leaving the tables
 * themselves to I18nResourcesManager. Awake publishes the manager, runs ChooseLanguage on the
 * stored code, the device language and the catalog, and passes the result to SetLanguage.
 * SetLanguage loads first, then stores the code, then raises onChange, so listeners already read
 * the new table. Without a resources manager, lookups return the key and no language can be set.
 */
#include "sdk/i18n/I18nManager.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

// The codes must match the catalog's entries and the translation file names exactly. Several
// device languages share a code, so the result cannot be mapped back to one device language.
std::string I18nManager::LanguageCode(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
    case L::Afrikaans:
        return "AF";
    case L::Arabic:
        return "AR";
    // Basque and Catalan map to Spanish, as Belarusian and Ukrainian map to Russian, instead of
    // falling back to English.
    case L::Basque:
        return "ES";
    case L::Belarusian:
        return "RU";
    case L::Bulgarian:
        return "BG";
    case L::Catalan:
        return "ES";
    case L::Chinese:
        return "ZH";
    case L::Czech:
        return "CS";
    case L::Danish:
        return "DA";
    case L::Dutch:
        return "NL";
    case L::English:
        return "EN";
    case L::Estonian:
        return "ET";
    case L::Faroese:
        return "FO";
    case L::Finnish:
        return "FI";
    case L::French:
        return "FR";
    case L::German:
        return "DE";
    case L::Greek:
        return "EL";
    // IW is the older ISO 639 code for Hebrew, and IN below is the one for Indonesian; a catalog
    // listing HE or ID would not match them.
    case L::Hebrew:
        return "IW";
    case L::Hungarian:
        return "HU";
    case L::Icelandic:
        return "IS";
    case L::Indonesian:
        return "IN";
    case L::Italian:
        return "IT";
    case L::Japanese:
        return "JA";
    case L::Korean:
        return "KO";
    case L::Latvian:
        return "LV";
    case L::Lithuanian:
        return "LT";
    case L::Norwegian:
        return "NO";
    case L::Polish:
        return "PL";
    case L::Portuguese:
        return "PT";
    case L::Romanian:
        return "RO";
    case L::Russian:
        return "RU";
    case L::SerboCroatian:
        return "SH";
    case L::Slovak:
        return "SK";
    case L::Slovenian:
        return "SL";
    case L::Spanish:
        return "ES";
    case L::Swedish:
        return "SV";
    case L::Thai:
        return "TH";
    case L::Turkish:
        return "TR";
    case L::Ukrainian:
        return "RU";
    case L::Vietnamese:
        return "VI";
    case L::ChineseSimplified:
        return "ZH";
    case L::ChineseTraditional:
        return "ZH";
    case L::Hindi:
        return "EN";
    case L::Unknown:
        return "EN";
    }
    // Reached only by a value that is none of the enumerators above.
    return "EN";
}

// A stored code takes the place of the device language even when the catalog no longer offers it.
// With "DE" stored, a French device and a catalog of FR and EN, the result is "EN", not "FR".
std::string I18nManager::ChooseLanguage(bool hasStored, const std::string& stored,
                                        engine::SystemLanguage device, const I18nCatalog* catalog) {
    std::string lang = hasStored ? stored : LanguageCode(device);
    // English comes next, then the catalog's first entry, so the order of the catalog matters when
    // it has no "EN". A null or empty catalog gives "", which Awake takes as nothing to load.
    if (!catalog || !catalog->Contains(lang)) {
        if (catalog && catalog->Contains("EN"))
            lang = "EN";
        else if (catalog && !catalog->languages.empty())
            lang = catalog->languages.front();
        else
            lang.clear();
    }
    return lang;
}

void I18nManager::Awake() {
    // Set before SetLanguage raises onChange, because I18nElement::UpdateText finds this manager
    // through KXManager.
    if (KXManager* kx = kxManager())
        kx->i18nManager = this;
    I18nResourcesManager* rc = i18NResourcesManager.Get();
    const std::string lang =
        ChooseLanguage(KXDataManager::HasLanguage(), KXDataManager::GetLanguage(),
                       engine::SystemInfo::GetSystemLanguage(), rc ? rc->catalog.get() : nullptr);
    // This also stores a code that was taken from the device or the fallback, not just one the
    // player picked.
    if (!lang.empty())
        SetLanguage(lang);
}

std::string I18nManager::GetString(const std::string& key, const engine::Object* debugObject) const {
    I18nResourcesManager* rc = i18NResourcesManager.Get();
    if (!rc)
        return key;
    // A missing key already comes back as the key itself, so the empty check below is for entries
    // whose text is "".
    std::string text = rc->GetString(key, debugObject);
    return text.empty() ? key : text;
}

std::string I18nManager::GetLanguage() const {
    I18nResourcesManager* rc = i18NResourcesManager.Get();
    return rc ? rc->CurrentLanguage() : std::string();
}

void I18nManager::SetLanguage(const std::string& lang) {
    I18nResourcesManager* rc = i18NResourcesManager.Get();
    // Storing only after a successful load keeps a code that cannot be loaded from replacing the
    // saved one. Choosing the current language again also succeeds, so it raises onChange too.
    if (rc && rc->LoadLanguage(lang)) {
        KXDataManager::SetLanguage(lang);
        onChange.Raise();
        return;
    }
    engine::Log::Error("[KXManager.i18nManager] Language is not available: " +
                       engine::AssetPaths::Printable(lang));
}

std::vector<std::string> I18nManager::AvailableLanguages() const {
    I18nResourcesManager* rc = i18NResourcesManager.Get();
    return rc ? rc->AvailableLanguages() : std::vector<std::string>{};
}

std::shared_ptr<engine::Sprite> I18nManager::GetCurrentSprite() const {
    return GetLangSprite(GetLanguage());
}

std::shared_ptr<engine::Sprite> I18nManager::GetLangSprite(const std::string& lang) const {
    I18nResourcesManager* rc = i18NResourcesManager.Get();
    return rc ? rc->GetSprite(lang) : nullptr;
}

void I18nManager::Register(engine::TypeRegistry& r) {
    // Every translation is read through it.
    r.Component<I18nManager>("I18nManager")
        .Field("i18NResourcesManager", &I18nManager::i18NResourcesManager)
        .Required();
}

} // namespace Karvex::Corevane
