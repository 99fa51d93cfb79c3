#pragma once

// The control headers below use these types in inline members.
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The developer tools of the settings window, behind an access code: A/B sample chooser,
// mediation debugger, interstitial interval and time-scale inputs, and buttons other code adds.
// Opens only in test builds (KXManager::IsTestBuild); the code comes from the configuration.
class SettingsDebugWindow final : public engine::Script {
public:
    // Gives the current value shown in an input popup.
    using CurrentValueSetter = std::function<std::string()>;
    // Persisted once the access code was accepted.
    static constexpr const char* DEBUG_OPENED = "DEBUG_OPENED";

    // Access popup.
    engine::Ref<engine::GameObject> pwdPopup;
    engine::Ref<engine::InputField> pwdInput;
    engine::Ref<engine::Button> bPwdCancel;
    engine::Ref<engine::Button> bPwdOk;
    // Tools window.
    engine::Ref<engine::GameObject> cheatsWindow;
    engine::Ref<engine::Button> bClose;
    // Template of the tool buttons, made under cheatsContent.
    std::shared_ptr<engine::Prefab> pfDebugButton;
    engine::Ref<engine::GameObject> cheatsContent;
    engine::Ref<engine::Button> bMaxDebugger;
    engine::Ref<engine::Button> bChooseAB;
    // A/B chooser popup.
    engine::Ref<engine::GameObject> abInputWindow;
    engine::Ref<engine::Dropdown> abDropdown;
    engine::Ref<engine::Button> bAbCancel;
    engine::Ref<engine::Button> bAbOk;
    // Text input popup.
    engine::Ref<engine::GameObject> customInputWindow;
    engine::Ref<engine::InputField> customInput;
    engine::Ref<engine::Button> bInputCancel;
    engine::Ref<engine::Button> bInputOk;

    SettingsDebugWindow() = default;

    // Adds a tool button to the registry's debug window that opens the input popup with
    // currentValue's text and runs onValidate with the entered text on OK; nullptr without one.
    static engine::Button* AddInputCustomDebug(const std::string& buttonTitle,
                                               std::function<void(const std::string&)> onValidate,
                                               CurrentValueSetter currentValue = {});
    // Adds a tool button that runs onClick; nullptr without a debug window.
    static engine::Button* AddDirectCustomDebug(const std::string& buttonTitle,
                                                std::function<void()> onClick);

    // Wires the controls and adds the built-in input buttons; called once by the settings window.
    void Init();
    // The same as AddInputCustomDebug, on this window.
    engine::Button* AddInputButton(const std::string& buttonTitle,
                                   std::function<void(const std::string&)> onValidate,
                                   CurrentValueSetter currentValue = {});
    // The same as AddDirectCustomDebug, on this window.
    engine::Button* AddDirectButton(const std::string& buttonTitle, std::function<void()> onClick);
    // Checks `text` against the access code; on success persists DEBUG_OPENED and shows the tools.
    bool TryAccess(const std::string& text);
    // Hides the window.
    void Hide();

    // A whole decimal number ("12", "-0.5"); throws std::invalid_argument naming the text otherwise.
    static float ParseNumber(const std::string& text);
    // `value` in its shortest decimal form ("20", "0.5").
    static std::string FormatNumber(float value);

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    // The debug window of KXManager::instance's settings window, or nullptr (logged).
    static SettingsDebugWindow* Current();
    // Wipes the store, keeps the chosen sample and quits.
    void ChooseSample();
    // Runs the input action; the popup closes only when it succeeded.
    void ValidateInput();
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    std::function<void(const std::string&)> _currentInputAction;
    std::string _accessCode;
};

} // namespace Karvex::Corevane
