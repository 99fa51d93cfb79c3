/*
 * Calls the Register method of each SDK interface type in turn, on the one registry it is given.
 */
#include "sdk/ui/SdkUiTypes.h"

#include "engine/assets/Reflection.h"
#include "sdk/tooling/KxReadOnlyAttribute.h"
#include "sdk/ui/KXInvertedToggle.h"
#include "sdk/ui/KXRatePopup.h"
#include "sdk/ui/LangSelector.h"
#include "sdk/ui/SettingManager.h"
#include "sdk/ui/SettingsDebugWindow.h"
#include "sdk/ui/SettingsWindow.h"

namespace Karvex::Corevane {

void RegisterSdkUiTypes(engine::TypeRegistry& r) {
    KXInvertedToggle::Register(r);
    LangSelector::Register(r);
    SettingManager::Register(r);
    SettingsDebugWindow::Register(r);
    SettingsWindow::Register(r);
    // The star record is registered ahead of the popup, whose _bStars field is a list of these
    // records.
    KXRatePopup::StarButton::Register(r);
    KXRatePopup::Register(r);
}

} // namespace Karvex::Corevane
