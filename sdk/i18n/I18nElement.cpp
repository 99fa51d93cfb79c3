/*
 * Replaces a widget's text with its translation and repeats this at each language change. Awake
 * finds the widget, takes its text as the key, translates it once and then subscribes to the
 * manager's onChange. UpdateText looks the manager up again at each call and leaves the widget
 * alone when either is gone.
 */
#include "sdk/i18n/I18nElement.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "sdk/core/KXManager.h"
#include "sdk/i18n/I18nManager.h"

namespace Karvex::Corevane {

void I18nElement::Awake() {
    engine::TextBase* text = gameObject().GetComponent<engine::Text>();
    usingTMPro = false;
    if (!text) {
        text = gameObject().GetComponent<engine::RichText>();
        usingTMPro = text != nullptr;
    }
    if (!text) {
        engine::Log::Error("Text component not found for translation", &gameObject());
        return;
    }
    _text = text;
    // Must be read before UpdateText overwrites the widget, or a translated text would become the
    // key.
    _key = text->text();
    UpdateText();
    KXManager* kx = KXManager::instance.Get();
    if (I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr) {
        i18n->onChange.Add(this, &I18nElement::UpdateText);
        // Kept so that destruction unsubscribes from this same manager, whatever
        // KXManager::instance refers to by then.
        _subscribed = i18n;
    }
}

void I18nElement::UpdateText() {
    engine::TextBase* text = _text.Get();
    KXManager* kx = KXManager::instance.Get();
    I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr;
    if (!text || !i18n)
        return;
    text->SetText(i18n->GetString(_key, &gameObject()));
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* i18n = _subscribed.Get())
        i18n->onChange.Remove(this, &I18nElement::UpdateText);
}

void I18nElement::Register(engine::TypeRegistry& r) {
    r.Component<I18nElement>("I18nElement");
}

} // namespace Karvex::Corevane
