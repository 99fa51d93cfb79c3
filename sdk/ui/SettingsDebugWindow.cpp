/*
 * Drives the debug window, where a password popup stands before a panel of tool buttons. OnEnable
 * picks popup or panel from the stored DEBUG_OPENED flag, and closes the window outside test
 * builds. Init decodes the access code, wires the buttons and adds two built-in text inputs. Text
 * inputs share one input window: pressing such a button puts its action in _currentInputAction,
 * and OK runs it through ValidateInput. Code elsewhere can add buttons with AddInputCustomDebug
 * and AddDirectCustomDebug, which need the window already held by SettingManager.
 */
#include "sdk/ui/SettingsDebugWindow.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/AppServices.h"
#include "engine/ui/TextBase.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/ui/KXDebugSettings.h"
#include "sdk/ui/SettingManager.h"
#include "sdk/ui/SettingsWindow.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Karvex::Corevane {

namespace {

// Skips a button the template leaves unassigned, so Init works with a partial layout.
void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> fn) {
    if (engine::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
}

} // namespace

void SettingsDebugWindow::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

// Both input windows start closed each time, so a half-finished input does not reappear when the
// window is opened again.
void SettingsDebugWindow::OnEnable() {
    SetShown(abInputWindow, false);
    SetShown(customInputWindow, false);
    if (!KXManager::IsTestBuild()) {
        // Release builds never show the tools, however the window got enabled.
        SetShown(pwdPopup, false);
        SetShown(cheatsWindow, false);
        gameObject().SetActive(false);
        return;
    }
    // Once a code has been accepted, the stored flag leads straight to the tools on later
    // openings.
    const bool opened = ADataManager::GetBool(DEBUG_OPENED);
    SetShown(pwdPopup, !opened);
    SetShown(cheatsWindow, opened);
}

void SettingsDebugWindow::Hide() {
    gameObject().SetActive(false);
}

// Adds listeners without removing earlier ones, so it should run once per window; a second run
// would also add the built-in buttons again.
void SettingsDebugWindow::Init() {
    if (KXManager* kx = KXManager::instance.Get(); kx && kx->kxConfig)
        _accessCode = KXDebugSettings::DecodeAccessCode(kx->kxConfig->debugAccessCode);
    if (_accessCode.empty())
        engine::Log::Warning("[Corevane] KXConfig holds no 9-character debugAccessCode; the debug window "
                             "stays locked");

    OnClick(bClose, [this] { Hide(); });

    OnClick(bPwdCancel, [this] { Hide(); });
    // Typing turns the text black again after TryAccess has painted it red for a wrong code.
    if (engine::InputField* input = pwdInput.Get())
        input->onValueChanged.AddListener([this](const std::string&) {
            if (engine::TextBase* t = pwdInput.Get() ? pwdInput->textComponent() : nullptr)
                t->SetColor(engine::Color::Black());
        });
    // The text is read at the click; a missing input field counts as empty text, which TryAccess
    // refuses.
    OnClick(bPwdOk, [this] { TryAccess(pwdInput.Get() ? pwdInput->text() : std::string()); });

    OnClick(bMaxDebugger, [] {
        if (engine::AppServices* services = engine::AppServices::Current())
            services->mediation().ShowMediationDebugger();
    });

    KXManager* kx = KXManager::instance.Get();
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    const bool hasSamples = config && !config->ABSamples.empty();
    if (engine::Button* b = bChooseAB.Get())
        b->SetInteractable(hasSamples);
    if (engine::Dropdown* d = abDropdown.Get()) {
        // "control" is the first entry even without samples. With samples A and B the list is
        // control, A, B; with none it holds control alone and the button that opens the chooser is
        // disabled.
        std::vector<std::string> names{"control"};
        if (config)
            names.insert(names.end(), config->ABSamples.begin(), config->ABSamples.end());
        // Clears the entries already in the dropdown so that only this list can be chosen.
        d->ClearOptions();
        d->AddOptions(names);
    }
    OnClick(bChooseAB, [this] { SetShown(abInputWindow, true); });
    OnClick(bAbCancel, [this] { SetShown(abInputWindow, false); });
    OnClick(bAbOk, [this] { ChooseSample(); });

    OnClick(bInputCancel, [this] { SetShown(customInputWindow, false); });
    OnClick(bInputOk, [this] { ValidateInput(); });

    AddInputButton(
        "Change Interstitial Delay",
        [](const std::string& text) {
            // ParseNumber throws on bad text, so the override is assigned only from a number that
            // parsed.
            const float delay = ParseNumber(text);
            KXManager* manager = KXManager::instance.Get();
            if (AdsManager* ads = manager ? manager->adsManager.Get() : nullptr)
                ads->delayInterstitialOverride = delay;
        },
        [] {
            KXManager* manager = KXManager::instance.Get();
            AdsManager* ads = manager ? manager->adsManager.Get() : nullptr;
            // A negative override counts as not set. Entering 12 shows "12" next time, while
            // entering -1 makes the field show the configured interval again, or 0 without a
            // configuration.
            if (ads && ads->delayInterstitialOverride >= 0.f)
                return FormatNumber(ads->delayInterstitialOverride);
            return FormatNumber(manager && manager->kxConfig ? manager->kxConfig->InterstitialInterval : 0.f);
        });
    AddInputButton(
        "Change Timescale",
        [](const std::string& text) {
            const float scale = ParseNumber(text);
            // The throw comes before SetTimeScale, so a refused entry leaves the scale as it was.
            // Zero is accepted.
            if (scale < 0.f)
                throw std::invalid_argument("a time scale cannot be negative");
            engine::Time::SetTimeScale(scale);
        },
        [] { return FormatNumber(engine::Time::TimeScale()); });
}

// Compares the text with the decoded code and, on a match, stores the flag and swaps the popup for
// the tools. The empty-code test matters: without it, a missing code would match an empty input.
bool SettingsDebugWindow::TryAccess(const std::string& text) {
    // The game key travels in every backend report, so only the configured code opens the tools.
    const bool accepted = KXManager::IsTestBuild() && !_accessCode.empty() && text == _accessCode;
    if (!accepted) {
        if (engine::TextBase* t = pwdInput.Get() ? pwdInput->textComponent() : nullptr)
            t->SetColor(engine::Color::Red());
        return false;
    }
    ADataManager::SetBool(DEBUG_OPENED, true);
    SetShown(pwdPopup, false);
    SetShown(cheatsWindow, true);
    return true;
}

// Switches the A/B sample by wiping the stored data, setting the sample and quitting the
// application. It does nothing but log if the list or the A/B service is missing.
void SettingsDebugWindow::ChooseSample() {
    engine::Dropdown* d = abDropdown.Get();
    KXManager* kx = KXManager::instance.Get();
    ABTestingManager* ab = kx ? kx->abTestingManager.Get() : nullptr;
    if (!d || d->options().empty() || !ab) {
        engine::Log::Error("[Corevane] A/B chooser: no sample list or no A/B service", this);
        return;
    }
    const std::string chosen = d->options()[static_cast<size_t>(d->value())].text;
    // The wipe has to come before SetSample, or it could erase what that call stores.
    ADataManager::DeleteAll(true);
    ab->SetSample(ab->ConvertSample(chosen));
    engine::Application::Quit();
}

// Runs the pending action on the typed text. If the guarded call reports failure, the input window
// stays open so the text can be corrected; otherwise, or with no action set, it closes.
void SettingsDebugWindow::ValidateInput() {
    const std::string text = customInput.Get() ? customInput->text() : std::string();
    const std::string refused = "[Corevane] debug input \"" + text + "\" refused";
    if (_currentInputAction &&
        !engine::RunGuarded({.callee = "debug input", .owner = this, .heading = refused},
                            [&] { _currentInputAction(text); }))
        return;
    SetShown(customInputWindow, false);
}

engine::Button* SettingsDebugWindow::AddInputButton(const std::string& buttonTitle,
                                                    std::function<void(const std::string&)> onValidate,
                                                    CurrentValueSetter currentValue) {
    return AddDirectButton(
        buttonTitle, [this, onValidate = std::move(onValidate), currentValue = std::move(currentValue)] {
            // Reads the current value at each press, so the field shows the present setting rather
            // than the one from when the button was added. Without a reader the field starts
            // empty.
            if (engine::InputField* input = customInput.Get())
                input->SetText(currentValue ? currentValue() : std::string());
            // Copies the action instead of moving it, because the button may be pressed again. The
            // latest button pressed decides what OK will run.
            _currentInputAction = onValidate;
            SetShown(customInputWindow, true);
        });
}

// Clones the button template into the panel, names it and attaches the handler. It returns null
// after logging if the template, container or Button is missing, so callers must check the result.
engine::Button* SettingsDebugWindow::AddDirectButton(const std::string& buttonTitle,
                                                     std::function<void()> onClick) {
    if (!pfDebugButton || !pfDebugButton->root() || !cheatsContent) {
        engine::Log::Error(
            "[Corevane] debug window: no button template or container for \"" + buttonTitle + "\"", this);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(*pfDebugButton->root(), &cheatsContent->transform());
    if (!made) {
        engine::Log::Error("[Corevane] debug window: the button template removed its own copy", this);
        return nullptr;
    }
    made->SetName(buttonTitle);
    // Makes the copy visible even when the template itself is kept inactive.
    made->SetActive(true);
    engine::Button* button = made->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("[Corevane] debug window: the button template has no Button", this);
        // Removes the copy, so that a failed call leaves no dead entry in the panel.
        engine::Destroy(made);
        return nullptr;
    }
    // The title text is optional; a template without one still gives a working button.
    if (engine::TextBase* title = made->GetComponentInChildren<engine::TextBase>(true))
        title->SetText(buttonTitle);
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// Follows the chain from KXManager through SettingManager and SettingsWindow to the debug window,
// testing each link. It gives null and logs an error when the chain is broken, for example before
// the settings window has been made.
SettingsDebugWindow* SettingsDebugWindow::Current() {
    KXManager* kx = KXManager::instance.Get();
    SettingManager* settings = kx ? kx->settingManager.Get() : nullptr;
    SettingsWindow* window = settings ? settings->settingsWindow.Get() : nullptr;
    SettingsDebugWindow* debug = window ? window->debugWindow.Get() : nullptr;
    if (!debug)
        engine::Log::Error("[Corevane] no settings debug window to add a button to");
    return debug;
}

// Returns null when there is no debug window; the button is not queued for later.
engine::Button* SettingsDebugWindow::AddInputCustomDebug(const std::string& buttonTitle,
                                                         std::function<void(const std::string&)> onValidate,
                                                         CurrentValueSetter currentValue) {
    SettingsDebugWindow* debug = Current();
    return debug ? debug->AddInputButton(buttonTitle, std::move(onValidate), std::move(currentValue))
                 : nullptr;
}

engine::Button* SettingsDebugWindow::AddDirectCustomDebug(const std::string& buttonTitle,
                                                          std::function<void()> onClick) {
    SettingsDebugWindow* debug = Current();
    return debug ? debug->AddDirectButton(buttonTitle, std::move(onClick)) : nullptr;
}

// Parses a whole text as a plain decimal number, ignoring spaces and tabs around it, and throws
// std::invalid_argument for anything else. " 2.5 " gives 2.5; blank text, "2.5s" and "1e3" are
// refused, the last because the fixed format stops at the "e".
float SettingsDebugWindow::ParseNumber(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    float value = 0.f;
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        // from_chars takes no leading plus, so one is skipped here. "+5" gives 5, while "+-5"
        // keeps its plus and fails.
        if (*first == '+' && first + 1 < last && first[1] != '-')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
        // ptr == last rejects trailing characters, and isfinite rejects "inf" and "nan", which
        // from_chars does accept.
        if (ec == std::errc() && ptr == last && std::isfinite(value))
            return value;
    }
    throw std::invalid_argument("'" + text + "' is not a number");
}

std::string SettingsDebugWindow::FormatNumber(float value) {
    // to_chars writes no terminating zero, so the string is built from the pointer range. It picks
    // the shortest text for the value: 0.5 becomes "0.5" and 30 becomes "30".
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

void SettingsDebugWindow::Register(engine::TypeRegistry& r) {
    r.Component<SettingsDebugWindow>("SettingsDebugWindow")
        .Field("pwdPopup", &SettingsDebugWindow::pwdPopup)
        .Field("pwdInput", &SettingsDebugWindow::pwdInput)
        .Field("bPwdCancel", &SettingsDebugWindow::bPwdCancel)
        .Field("bPwdOk", &SettingsDebugWindow::bPwdOk)
        .Field("cheatsWindow", &SettingsDebugWindow::cheatsWindow)
        .Field("bClose", &SettingsDebugWindow::bClose)
        .Field("pfDebugButton", &SettingsDebugWindow::pfDebugButton)
        .Field("cheatsContent", &SettingsDebugWindow::cheatsContent)
        .Field("bMaxDebugger", &SettingsDebugWindow::bMaxDebugger)
        .Field("bChooseAB", &SettingsDebugWindow::bChooseAB)
        .Field("abInputWindow", &SettingsDebugWindow::abInputWindow)
        .Field("abDropdown", &SettingsDebugWindow::abDropdown)
        .Field("bAbCancel", &SettingsDebugWindow::bAbCancel)
        .Field("bAbOk", &SettingsDebugWindow::bAbOk)
        .Field("customInputWindow", &SettingsDebugWindow::customInputWindow)
        .Field("customInput", &SettingsDebugWindow::customInput)
        .Field("bInputCancel", &SettingsDebugWindow::bInputCancel)
        .Field("bInputOk", &SettingsDebugWindow::bInputOk);
}

} // namespace Karvex::Corevane
