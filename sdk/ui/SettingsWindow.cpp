/*
 * Connects the settings window's controls to the SDK's managers. Init takes the registry, shows or
 * hides the language, haptics and sound rows by configuration and available managers, sets the
 * controls to the current state and attaches listeners that pass changes back. The Init helpers
 * use kxManager without a check, so they depend on Init having tested it first; the listeners run
 * much later and test their references again. The panel's visibility is worked out from the rows,
 * so it has to follow the helpers that decide them.
 */
#include "sdk/ui/SettingsWindow.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiScreen.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXManager.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/storage/KXDataManager.h"

#include <functional>

namespace Karvex::Corevane {

namespace {

// An unset reference is skipped, so a template may leave a control out.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

// Switches the whole game object that carries the component, so a row's children go with it.
template <class C> void SetShown(const engine::Ref<C>& component, bool shown) {
    if (C* c = component.Get())
        c->gameObject().SetActive(shown);
}

// Reads the object's own flag, not that of its parents, so the answer holds while the window
// itself is hidden. A missing component counts as not shown.
template <class C> bool IsShown(const engine::Ref<C>& component) {
    C* c = component.Get();
    return c && c->gameObject().activeSelf();
}

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// Wires one sound row. The slider and the toggle each set the other without notifying, so a
// slider moved up from 0 keeps its level instead of snapping to 10 through the toggle.
struct SoundRow {
    // These raw pointers are used only while Wire runs; the listeners keep Ref copies instead.
    engine::Toggle* toggle;
    engine::Slider* slider;
    std::function<bool()> enabled;
    std::function<float()> volume;
    std::function<void(bool)> enable;
    std::function<void(float)> setVolume;

    // The manager's volume runs from 0 to 1 and the slider from 0 to 10: a stored 0.35 is shown as
    // 3.5, and dragging to 7 stores 0.7. The starting values are set without notifying, so wiring
    // a row does not write back to the manager.
    void Wire() const {
        slider->SetMinValue(0.f);
        slider->SetMaxValue(10.f);
        toggle->SetIsOnWithoutNotify(enabled());
        slider->SetValueWithoutNotify(volume() * 10.f);
        engine::Ref<engine::Slider> s = slider;
        engine::Ref<engine::Toggle> t = toggle;
        // The callbacks are copied into the listener because the SoundRow is a temporary that is
        // gone once Wire returns. Switching on always means full volume, slider 10 and volume 1;
        // the level from before switching off is not restored.
        toggle->onValueChanged.AddListener([s, enable = enable, setVolume = setVolume](bool on) {
            enable(on);
            if (s)
                s->SetValueWithoutNotify(on ? 10.f : 0.f);
            setVolume(on ? 1.f : 0.f);
        });
        // Position 0 is the same as off. Moving to 3 turns the toggle on, enables the sound and
        // sets volume 0.3; moving back to 0 turns the toggle off and disables it.
        slider->onValueChanged.AddListener([t, enable = enable, setVolume = setVolume](float value) {
            if (t)
                t->SetIsOnWithoutNotify(value != 0.f);
            enable(value != 0.f);
            setVolume(value / 10.f);
        });
    }
};

} // namespace

// Leaves the window hidden after waking, until Show is called.
void SettingsWindow::Awake() {
    kxManager = KXManager::instance;
    gameObject().SetActive(false);
}

// Resets to the option rows, so a window closed while the language list was open does not come
// back on that list.
void SettingsWindow::Show() {
    gameObject().SetActive(true);
    SetShown(buttonsParent, true);
    SetShown(langsContent, false);
}

void SettingsWindow::Hide() {
    gameObject().SetActive(false);
}

// Must run once: listeners are added without removing earlier ones, so a second call would make
// one tap act twice and add further language entries.
void SettingsWindow::Init() {
    // Covers an Init that comes before Awake has stored the registry.
    if (!kxManager)
        kxManager = KXManager::instance;
    if (!kxManager) {
        engine::Log::Error("[Corevane] SettingsWindow: no KXManager", this);
        return;
    }
    InitScreenFit();
    InitLanguages();

    auto hide = [this] { Hide(); };
    if (engine::Button* b = bClose.Get())
        b->onClick.AddListener(hide);
    if (engine::Button* b = bCloseBlackBG.Get())
        b->onClick.AddListener(hide);
    if (engine::Button* b = bDataPrivacy.Get())
        b->onClick.AddListener([this] {
            // The manager is looked up at the tap, not at Init, so one that is set or replaced
            // later is still found.
            if (AdsManager* ads = kxManager ? kxManager->adsManager.Get() : nullptr)
                ads->DisplayGDPR();
            else
                engine::Log::Error("[Corevane] SettingsWindow: no AdsManager for the privacy button", this);
        });

    InitHaptics();
    InitSounds();
    InitVersion();

    // Has to stay after InitLanguages, InitHaptics and InitSounds, which set the flags read here.
    // With none of the four rows shown, the panel is hidden too.
    SetShown(panelBts, IsShown(soundEffectsParent) || IsShown(soundMusicParent) || IsShown(bVibration) ||
                           IsShown(bLang));

    // The debug window is hidden in every build, but its controls are wired only in test builds.
    if (SettingsDebugWindow* debug = debugWindow.Get()) {
        debug->gameObject().SetActive(false);
        if (KXManager::IsTestBuild())
            debug->Init();
    }
}

void SettingsWindow::InitScreenFit() {
    // A 1920x1080 screen gets 0.69 and a 1080x1920 one gets 0; a square screen counts as portrait.
    // The size is read once, so a later rotation does not change the match.
    if (engine::CanvasScaler* scaler = GetComponentInParent<engine::CanvasScaler>(true))
        scaler->SetMatchWidthOrHeight(engine::UiScreen::width() > engine::UiScreen::height() ? 0.69f : 0.f);
}

void SettingsWindow::InitLanguages() {
    I18nManager* i18n = kxManager->i18nManager.Get();
    const std::vector<std::string> languages = i18n ? i18n->AvailableLanguages() : std::vector<std::string>();
    // An error is logged only when there is a choice to offer but no selector to show it with.
    // With fewer than two languages, or no I18nManager, the button is hidden quietly.
    if (languages.size() >= 2 && (langSelectors.empty() || !langSelectors.front()))
        engine::Log::Error("[Corevane] SettingsWindow: no LangSelector to list the languages with", this);
    if (languages.size() < 2 || langSelectors.empty() || !langSelectors.front()) {
        SetShown(bLang, false);
        return;
    }
    // From here i18n cannot be null, since without it the language list would have been empty.
    SetShown(bLang, true);
    if (engine::Image* flag = iLang.Get())
        flag->SetSprite(i18n->GetCurrentSprite());
    if (engine::Button* b = bLang.Get())
        b->onClick.AddListener([this] {
            SetShown(buttonsParent, false);
            SetShown(langsContent, true);
        });

    // Given to the selectors as their callback: takes the flag from the current language again and
    // swaps the list for the option rows.
    auto onChoose = [this] {
        KXManager* kx = kxManager.Get();
        if (engine::Image* flag = iLang.Get(); flag && kx && kx->i18nManager)
            flag->SetSprite(kx->i18nManager->GetCurrentSprite());
        SetShown(buttonsParent, true);
        SetShown(langsContent, false);
    };
    // A copy, not a reference into the vector: the push_back below may reallocate langSelectors
    // and would leave a reference dangling.
    const engine::Ref<LangSelector> first = langSelectors.front();
    engine::Transform* listParent = langsContent ? &langsContent->transform() : first->transform().parent();
    // The placed selector serves the first language and the rest get copies, so three languages
    // make two copies. If a copy is skipped, later entries move up and an index in langSelectors
    // no longer matches the one in languages.
    for (size_t i = 0; i < languages.size(); ++i) {
        LangSelector* selector = first.Get();
        if (i > 0) {
            engine::GameObject* copy = engine::Instantiate(first->gameObject(), listParent);
            selector = copy ? copy->GetComponent<LangSelector>() : nullptr;
            if (!selector)
                continue; // the copy removed itself as it woke
            langSelectors.push_back(selector);
        }
        selector->Init(languages[i], onChoose);
    }
}

void SettingsWindow::InitHaptics() {
    engine::Toggle* toggle = bVibration.Get();
    if (!toggle)
        return;
    const bool allowed = kxManager->kxConfig && kxManager->kxConfig->Vibration;
    toggle->gameObject().SetActive(allowed);
    // Set quietly, so filling in the stored choice neither saves it again nor triggers a pulse.
    toggle->SetIsOnWithoutNotify(KXDataManager::GetVibration());
    toggle->onValueChanged.AddListener([this](bool on) {
        // The choice is stored before the pulse is requested, and the request is made for both on
        // and off.
        KXDataManager::SetVibration(on);
        if (VibrationManager* haptics = kxManager ? kxManager->vibrationManager.Get() : nullptr)
            haptics->LightImpact(0.03f, "");
    });
}

void SettingsWindow::InitSounds() {
    const KXConfig* config = kxManager->kxConfig.get();
    SoundManager* sound = kxManager->soundManager.Get();
    // A row needs both its configuration flag and a SoundManager; otherwise it is hidden and left
    // unwired.
    const bool effects = config && config->SoundEffect && sound;
    const bool music = config && config->SoundMusic && sound;
    SetShown(soundEffectsParent, effects);
    SetShown(soundMusicParent, music);
    // The callbacks outlive this method, so they hold a Ref and fall back to off and volume 0 when
    // it is empty.
    engine::Ref<SoundManager> ref = sound;
    if (effects && bSoundEffect && sSoundEffect)
        SoundRow{bSoundEffect.Get(),
                 sSoundEffect.Get(),
                 [ref] { return ref && ref->AreEffectsEnabled(); },
                 [ref] { return ref ? ref->GetEffectsVolume() : 0.f; },
                 [ref](bool on) {
                     if (ref)
                         ref->EnableEffects(on);
                 },
                 [ref](float v) {
                     if (ref)
                         ref->SetEffectsVolume(v);
                 }}
            .Wire();
    if (music && bSoundMusic && sSoundMusic)
        SoundRow{bSoundMusic.Get(),
                 sSoundMusic.Get(),
                 [ref] { return ref && ref->IsMusicEnabled(); },
                 [ref] { return ref ? ref->GetMusicVolume() : 0.f; },
                 [ref](bool on) {
                     if (ref)
                         ref->EnableMusic(on);
                 },
                 [ref](float v) {
                     if (ref)
                         ref->SetMusicVolume(v);
                 }}
            .Wire();
}

// For app version 1.4.0 and sample B the line starts with "v1.4.0", then two spaces, "sdk" and the
// SDK version, and ends with " (B)".
std::string SettingsWindow::VersionText(const std::string& appVersion, const std::string& sample) {
    std::string text = "v" + appVersion + "  sdk" + KXConfig::VERSION;
    if (!sample.empty())
        text += " (" + sample + ")";
    return text;
}

void SettingsWindow::InitVersion() {
    ABTestingManager* ab = kxManager->abTestingManager.Get();
    // Without an ABTestingManager the sample is "", which drops the bracketed part.
    if (engine::TextBase* text = tVersion.Get())
        text->SetText(VersionText(engine::Application::Version(), ab ? ab->GetPlayerSample() : ""));
    engine::Button* button = bVersion.Get();
    if (!button)
        return;
    // Outside test builds the version line is only text: no way into the debug window.
    if (!KXManager::IsTestBuild()) {
        button->SetInteractable(false);
        return;
    }
    button->onClick.AddListener([this] { OnVersionClick(); });
}

// Taps at 10.0 s and 10.2 s open the debug window; taps at 10.0 s and 10.5 s do not. Real time
// keeps the gap independent of the game's time scale. The starting value of -1000 keeps the very
// first tap from counting as a second one.
void SettingsWindow::OnVersionClick() {
    const float now = engine::Time::RealtimeSinceStartup();
    if (now - _versionLastClick < kDoubleTapSeconds && KXManager::IsTestBuild())
        if (SettingsDebugWindow* debug = debugWindow.Get())
            debug->gameObject().SetActive(true);
    // Stored after every tap, so a slow second tap becomes the first of a new pair.
    _versionLastClick = now;
}

// kxManager and _versionLastClick are left out because they are runtime state, filled in by Awake
// or Init and by the taps.
void SettingsWindow::Register(engine::TypeRegistry& r) {
    r.Component<SettingsWindow>("SettingsWindow")
        .Field("bClose", &SettingsWindow::bClose)
        .Field("bCloseBlackBG", &SettingsWindow::bCloseBlackBG)
        .Field("bDataPrivacy", &SettingsWindow::bDataPrivacy)
        .Field("buttonsParent", &SettingsWindow::buttonsParent)
        .Field("panelBts", &SettingsWindow::panelBts)
        .Field("soundEffectsParent", &SettingsWindow::soundEffectsParent)
        .Field("bSoundEffect", &SettingsWindow::bSoundEffect)
        .Field("sSoundEffect", &SettingsWindow::sSoundEffect)
        .Field("soundMusicParent", &SettingsWindow::soundMusicParent)
        .Field("bSoundMusic", &SettingsWindow::bSoundMusic)
        .Field("sSoundMusic", &SettingsWindow::sSoundMusic)
        .Field("bVibration", &SettingsWindow::bVibration)
        .Field("bLang", &SettingsWindow::bLang)
        .Field("iLang", &SettingsWindow::iLang)
        .Field("langsContent", &SettingsWindow::langsContent)
        .Field("langSelectors", &SettingsWindow::langSelectors)
        .Field("tVersion", &SettingsWindow::tVersion)
        .Field("bVersion", &SettingsWindow::bVersion)
        .Field("debugWindow", &SettingsWindow::debugWindow);
}

} // namespace Karvex::Corevane
