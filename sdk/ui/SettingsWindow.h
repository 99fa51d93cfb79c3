#pragma once

// The control headers below use these types in inline members.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "sdk/ui/LangSelector.h"
#include "sdk/ui/SettingsDebugWindow.h"

#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

class KXManager;

// The SDK's settings window: sound-effect and music switches with 0..10 volume sliders, the
// haptics switch, the language list, the privacy button and the version line, whose double tap
// opens the debug window in test builds.
class SettingsWindow : public engine::Script {
public:
    static inline const engine::Color COLOR_ON{1.f, 1.f, 1.f, 1.f};
    static inline const engine::Color COLOR_OFF{0.7f, 0.7f, 0.7f, 1.f};
    // Longest real-time gap between the two taps that open the debug window.
    static constexpr float kDoubleTapSeconds = 0.3f;

    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bCloseBlackBG;
    engine::Ref<engine::Button> bDataPrivacy;
    // The group of option rows.
    engine::Ref<engine::GameObject> buttonsParent;
    // The options panel.
    engine::Ref<engine::GameObject> panelBts;
    engine::Ref<engine::GameObject> soundEffectsParent;
    engine::Ref<engine::Toggle> bSoundEffect;
    engine::Ref<engine::Slider> sSoundEffect;
    engine::Ref<engine::GameObject> soundMusicParent;
    engine::Ref<engine::Toggle> bSoundMusic;
    engine::Ref<engine::Slider> sSoundMusic;
    engine::Ref<engine::Toggle> bVibration;
    // The language button with the current flag.
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::Image> iLang;
    // The language list; the first selector is placed in the template, the others are copies.
    engine::Ref<engine::GameObject> langsContent;
    std::vector<engine::Ref<LangSelector>> langSelectors;
    engine::Ref<engine::TextBase> tVersion;
    engine::Ref<engine::Button> bVersion;
    engine::Ref<SettingsDebugWindow> debugWindow;

    SettingsWindow() = default;
    ~SettingsWindow() override = default;

    // Shows the window on its option rows.
    void Show();
    // Hides the window.
    void Hide();
    // Wires the controls to the SDK's services; called once by SettingManager.
    virtual void Init();
    // The version line: "v<app>  sdk<sdk>" and " (<sample>)" when the sample is not "".
    static std::string VersionText(const std::string& appVersion, const std::string& sample);

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

protected:
    // The registry, kept when the window wakes.
    engine::Ref<KXManager> kxManager;

private:
    void InitScreenFit();
    void InitLanguages();
    void InitHaptics();
    void InitSounds();
    void InitVersion();
    // One tap on the version line.
    void OnVersionClick();

    float _versionLastClick = -1000.f;
};

} // namespace Karvex::Corevane
