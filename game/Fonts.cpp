/*
 * Switches texts to the font of the SDK's current language. FontItem polls the language on a
 * timer, asks the scene's FontManager for a matching FontSetup and loads its files through a cache
 * shared by all setups. The original fonts are taken in Awake, before the first switch can replace
 * them.
 */
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/FontItem.h"
#include "game/FontManager.h"
#include "game/FontSetup.h"
#include "sdk/core/KXManager.h"
#include "sdk/i18n/I18nManager.h"

#include <map>

namespace Karvex {

std::shared_ptr<engine::Font> FontSetup::LoadFont(const std::string& path) {
    if (path.empty())
        return nullptr;
    // Faces are large; every text of a language shares one.
    static std::map<std::string, std::weak_ptr<engine::Font>> cache;
    // The cache holds weak pointers, so a font lives only as long as something uses it. An expired
    // entry fails the lock and is loaded again.
    if (auto live = cache[path].lock())
        return live;
    auto font = engine::Font::Load(path);
    cache[path] = font;
    return font;
}

void FontSetup::Register(engine::TypeRegistry& r) {
    r.Record<FontSetup>("FontSetup")
        .Field("language", &FontSetup::language)
        .Field("font", &FontSetup::font)
        .Field("font_TMP", &FontSetup::font_TMP);
}

const FontSetup* FontManager::GetSetup(std::string_view language) const {
    for (const FontSetup& setup : fontSetups)
        if (setup.language == language)
            return &setup;
    return nullptr;
}

void FontManager::Awake() {
    KXBehaviour::Awake();
    if (!Instance)
        Instance = this;
}

void FontManager::OnDestroy() {
    KXBehaviour::OnDestroy();
    // A second manager never became Instance, so destroying it leaves the first one registered.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void FontManager::Register(engine::TypeRegistry& r) {
    r.Component<FontManager>("FontManager").Field("fontSetups", &FontManager::fontSetups);
}

void FontItem::Awake() {
    KXBehaviour::Awake();
    _text = gameObject().GetComponent<engine::Text>();
    _text_TMP = gameObject().GetComponent<engine::RichText>();
    if (_text)
        _defaultFont = _text->font();
    if (_text_TMP)
        _defaultFont_TMP = _text_TMP->font();
    _canUpdate = true;
}

void FontItem::Update() {
    _currentTimer += engine::Time::DeltaTime();
    if (_currentTimer >= _refrashRate) {
        // The overshoot is dropped. With a rate of 1 and frames of 0.4 s, the check comes at 1.2 s
        // and counting restarts from 0.
        _currentTimer = 0.f;
        _canUpdate = true;
    } else if (!_canUpdate) {
        return;
    }
    _canUpdate = false;
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    Corevane::I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr;
    // The language stays unrecorded here, so the next timed check tries again once the SDK is up.
    if (!i18n)
        return;
    const std::string language = i18n->GetLanguage();
    if (_currentLanguage && *_currentLanguage == language)
        return;
    // Recorded before Apply, so a missing FontManager logs one error per language change and not
    // one per check.
    _currentLanguage = language;
    Apply(language);
}

void FontItem::Apply(const std::string& language) {
    if (!FontManager::Instance) {
        engine::Log::Error("FontItem: no FontManager in the scene; the texts keep their fonts", this);
        return;
    }
    const FontSetup* setup = FontManager::Instance->GetSetup(language);
    if (_text)
        _text->SetFont(setup ? FontSetup::LoadFont(setup->font) : _defaultFont);
    if (_text_TMP)
        _text_TMP->SetFont(setup ? FontSetup::LoadFont(setup->font_TMP) : _defaultFont_TMP);
}

void FontItem::Register(engine::TypeRegistry& r) {
    r.Component<FontItem>("FontItem").Field("_refrashRate", &FontItem::_refrashRate);
}

} // namespace Karvex
