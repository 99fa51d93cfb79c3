#include "sdk/i18n/I18nElement.h"

#include "engine/core/Log.h"
#include "sdk/core/KXManager.h"
#include "sdk/i18n/I18nManager.h"

namespace Karvex::Corevane {

namespace {
struct Kinds {
    I18nTextKind plain;
    I18nTextKind rich;
};
Kinds& TextKinds() {
    static Kinds kinds;
    return kinds;
}
engine::Component* Find(const I18nTextKind& kind, engine::GameObject& go) {
    return kind.find ? kind.find(go) : nullptr;
}
} // namespace

void I18nElement::SetTextKinds(I18nTextKind plain, I18nTextKind rich) {
    TextKinds().plain = std::move(plain);
    TextKinds().rich = std::move(rich);
}

void I18nElement::Awake() {
    const Kinds& kinds = TextKinds();
    engine::Component* text = Find(kinds.plain, gameObject());
    usingTMPro = false;
    if (!text) {
        text = Find(kinds.rich, gameObject());
        usingTMPro = text != nullptr;
    }
    if (!text) {
        engine::Log::Error("Text component not found for translation", &gameObject());
        return;
    }
    _text = text;
    _key = (usingTMPro ? kinds.rich : kinds.plain).get(*text);
    UpdateText();
    KXManager* kx = KXManager::instance.Get();
    if (I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr) {
        i18n->onChange.Add(this, &I18nElement::UpdateText);
        _subscribed = i18n;
    }
}

void I18nElement::UpdateText() {
    engine::Component* text = _text.Get();
    KXManager* kx = KXManager::instance.Get();
    I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr;
    if (!text || !i18n)
        return;
    const Kinds& kinds = TextKinds();
    (usingTMPro ? kinds.rich : kinds.plain).set(*text, i18n->GetString(_key, &gameObject()));
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* i18n = _subscribed.Get())
        i18n->onChange.Remove(this, &I18nElement::UpdateText);
}

} // namespace Karvex::Corevane
