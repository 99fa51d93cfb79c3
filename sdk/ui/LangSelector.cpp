/*
 * Sets up a language button: Init shows the flag sprite and installs a click handler that switches
 * the language through the I18nManager and then calls the caller's function.
 */
#include "sdk/ui/LangSelector.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "sdk/core/KXManager.h"
#include "sdk/i18n/I18nManager.h"

namespace Karvex::Corevane {

void LangSelector::Init(const std::string& lang, std::function<void()> onChoose) {
    _lang = lang;
    KXManager* kx = KXManager::instance.Get();
    I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr;
    if (engine::Image* image = icon.Get(); image && i18n)
        image->SetSprite(i18n->GetLangSprite(lang));
    // A missing button is reported after the language and flag are set, so those still take
    // effect.
    engine::Button* button = bLang.Get();
    if (!button) {
        engine::Log::Error("[Corevane] LangSelector '" + gameObject().name() + "' has no button", this);
        return;
    }
    // Clearing first lets Init run again without stacking handlers, but it also drops listeners
    // added elsewhere.
    button->onClick.RemoveAllListeners();
    // Captures the language by value and looks the manager up at click time, so no manager pointer
    // is kept.
    button->onClick.AddListener([lang, onChoose = std::move(onChoose)] {
        KXManager* manager = KXManager::instance.Get();
        if (I18nManager* i = manager ? manager->i18nManager.Get() : nullptr)
            i->SetLanguage(lang);
        if (onChoose)
            onChoose();
    });
}

void LangSelector::Register(engine::TypeRegistry& r) {
    r.Component<LangSelector>("LangSelector")
        .Field("bLang", &LangSelector::bLang)
        .Field("icon", &LangSelector::icon);
}

} // namespace Karvex::Corevane
