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
    r.Component<KXInvertedToggle>("KXInvertedToggle");
    r.Component<LangSelector>("LangSelector")
        .Field("bLang", &LangSelector::bLang)
        .Field("icon", &LangSelector::icon);
    r.Component<SettingManager>("SettingManager")
        .Field("defaultSettingsWindowPrefab", &SettingManager::defaultSettingsWindowPrefab)
        .Field("settingsWindow", &SettingManager::settingsWindow, KxReadOnlyAttribute{});
    using D = SettingsDebugWindow;
    r.Component<D>("SettingsDebugWindow")
        .Field("pwdPopup", &D::pwdPopup)
        .Field("pwdInput", &D::pwdInput)
        .Field("bPwdCancel", &D::bPwdCancel)
        .Field("bPwdOk", &D::bPwdOk)
        .Field("cheatsWindow", &D::cheatsWindow)
        .Field("bClose", &D::bClose)
        .Field("pfDebugButton", &D::pfDebugButton)
        .Field("cheatsContent", &D::cheatsContent)
        .Field("bMaxDebugger", &D::bMaxDebugger)
        .Field("bChooseAB", &D::bChooseAB)
        .Field("abInputWindow", &D::abInputWindow)
        .Field("abDropdown", &D::abDropdown)
        .Field("bAbCancel", &D::bAbCancel)
        .Field("bAbOk", &D::bAbOk)
        .Field("customInputWindow", &D::customInputWindow)
        .Field("customInput", &D::customInput)
        .Field("bInputCancel", &D::bInputCancel)
        .Field("bInputOk", &D::bInputOk);
    using W = SettingsWindow;
    r.Component<W>("SettingsWindow")
        .Field("bClose", &W::bClose)
        .Field("bCloseBlackBG", &W::bCloseBlackBG)
        .Field("bDataPrivacy", &W::bDataPrivacy)
        .Field("buttonsParent", &W::buttonsParent)
        .Field("panelBts", &W::panelBts)
        .Field("soundEffectsParent", &W::soundEffectsParent)
        .Field("bSoundEffect", &W::bSoundEffect)
        .Field("sSoundEffect", &W::sSoundEffect)
        .Field("soundMusicParent", &W::soundMusicParent)
        .Field("bSoundMusic", &W::bSoundMusic)
        .Field("sSoundMusic", &W::sSoundMusic)
        .Field("bVibration", &W::bVibration)
        .Field("bLang", &W::bLang)
        .Field("iLang", &W::iLang)
        .Field("langsContent", &W::langsContent)
        .Field("langSelectors", &W::langSelectors)
        .Field("tVersion", &W::tVersion)
        .Field("bVersion", &W::bVersion)
        .Field("debugWindow", &W::debugWindow);
    using S = KXRatePopup::StarButton;
    r.Record<S>("KXRatePopup.StarButton").Field("image", &S::image).Field("button", &S::button);
    using P = KXRatePopup;
    r.Component<P>("KXRatePopup")
        .Field("_starsWindow", &P::_starsWindow)
        .Field("_bStars", &P::_bStars)
        .Field("_bStarClose", &P::_bStarClose)
        .Field("_improvementWindow", &P::_improvementWindow)
        .Field("_bImprovementSubmit", &P::_bImprovementSubmit)
        .Field("_iEmptyStar", &P::_iEmptyStar)
        .Field("_iStar", &P::_iStar)
        .Field("initialValue", &P::initialValue)
        .Field("minValueForRedirect", &P::minValueForRedirect)
        .Field("showOnce", &P::showOnce);
}

} // namespace Karvex::Corevane
