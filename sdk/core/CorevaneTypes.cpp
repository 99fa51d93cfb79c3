#include "sdk/core/CorevaneTypes.h"

#include "engine/assets/Reflection.h"
#include "sdk/analytics/MarketingTypes.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/i18n/I18nCatalog.h"
#include "sdk/i18n/I18nElement.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/i18n/I18nResourcesManager.h"
#include "sdk/sound/SoundElement.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/sound/SoundResourcesManager.h"
#include "sdk/storage/KXDataManager.h"
#include "sdk/tooling/ToolingTypes.h"
#include "sdk/ui/SdkUiTypes.h"

namespace Karvex::Corevane {

void RegisterTypes(engine::TypeRegistry& r) {
    RegisterMarketingTypes(r);
    RegisterSdkUiTypes(r);
    RegisterToolingTypes(r);
    r.Flags<KXLogCategories>("KXConfig.KXLogCategories", {{"None", KXLogCategories::None},
                                                          {"CVResourceLoad", KXLogCategories::CVResourceLoad},
                                                          {"CVRequests", KXLogCategories::CVRequests},
                                                          {"ApplovinMax", KXLogCategories::ApplovinMax}});
    using N = KXConfig::Notification;
    r.Record<N>("KXConfig.Notification")
        .Field("key", &N::key)
        .Field("title", &N::title)
        .Field("message", &N::message)
        .Field("minutes", &N::minutes)
        .Field("repeats", &N::repeats)
        .Field("optionAlert", &N::optionAlert)
        .Field("optionSound", &N::optionSound)
        .Field("optionBadge", &N::optionBadge)
        .Field("numberBadge", &N::numberBadge);
    using C = KXConfig;
    r.Record<C>("KXConfig")
        .Field("gameKxId", &C::gameKxId)
        .Field("debugAccessCode", &C::debugAccessCode)
        .Field("Vibration", &C::Vibration)
        .Field("VibrationDebugLog", &C::VibrationDebugLog)
        .Field("SoundEffect", &C::SoundEffect)
        .Field("SoundMusic", &C::SoundMusic)
        .Field("NotifAuthorizationAlert", &C::NotifAuthorizationAlert)
        .Field("NotifAuthorizationBadge", &C::NotifAuthorizationBadge)
        .Field("NotifAuthorizationSound", &C::NotifAuthorizationSound)
        .Field("NotificationsAuto", &C::NotificationsAuto)
        .Field("ABVersion", &C::ABVersion)
        .Field("ABForcedSample", &C::ABForcedSample)
        .Field("ABSamples", &C::ABSamples)
        .Field("ABDebugLog", &C::ABDebugLog)
        .Field("UseBanners", &C::UseBanners)
        .Field("UseBannersInEditor", &C::UseBannersInEditor)
        .Property("TransparentBannerBackground", &C::TransparentBannerBackground,
                  &C::SetTransparentBannerBackground)
        .Property("displayBannerOnStart", &C::displayBannerOnStart, &C::SetDisplayBannerOnStart)
        .Field("InterstitialInterval", &C::InterstitialInterval)
        .Field("rewardedResetDelay", &C::rewardedResetDelay)
        .Field("useCustomFirstInterDelay", &C::useCustomFirstInterDelay)
        .Field("firstInterstitialDelay", &C::firstInterstitialDelay)
        .Property("SkipFirstInterCall", &C::SkipFirstInterCall, &C::SetSkipFirstInterCall)
        .Property("PauseGameDuringAd", &C::PauseGameDuringAd, &C::SetPauseGameDuringAd)
        .Field("activeLogs", &C::activeLogs)
        .Field("overrideSettingsWindow", &C::overrideSettingsWindow)
        .Field("newSettingsWindowPrefab", &C::newSettingsWindowPrefab)
        .Field("Name", &C::Name)
        .Field("FbAppId", &C::FbAppId)
        .Field("FbClientToken", &C::FbClientToken)
        .Field("appleId", &C::appleId)
        .Field("MmpTenjin", &C::MmpTenjin)
        .Field("AdMobAndroidAppId", &C::AdMobAndroidAppId)
        .Field("AdMobIosAppId", &C::AdMobIosAppId)
        .Field("IosInterstitial", &C::IosInterstitial)
        .Field("IosRewarded", &C::IosRewarded)
        .Field("IosBanner", &C::IosBanner)
        .Field("AndroidInterstitial", &C::AndroidInterstitial)
        .Field("AndroidRewarded", &C::AndroidRewarded)
        .Field("AndroidBanner", &C::AndroidBanner)
        .Field("AmazonIosAppID", &C::AmazonIosAppID)
        .Field("AmazonIosInterstitial", &C::AmazonIosInterstitial)
        .Field("AmazonIosRewarded", &C::AmazonIosRewarded)
        .Field("AmazonIosBanner", &C::AmazonIosBanner)
        .Field("AmazonAndroidAppID", &C::AmazonAndroidAppID)
        .Field("AmazonAndroidInterstitial", &C::AmazonAndroidInterstitial)
        .Field("AmazonAndroidRewarded", &C::AmazonAndroidRewarded)
        .Field("AmazonAndroidBanner", &C::AmazonAndroidBanner);
    r.Record<I18nCatalog>("I18nCatalog").Field("languages", &I18nCatalog::languages);

    r.Component<KXManager>("KXManager").Field("kxConfig", &KXManager::kxConfig);
    r.Component<KXDataManager>("KXDataManager");
    r.Component<ABTestingManager>("ABTestingManager");
    r.Component<VibrationManager>("VibrationManager");
    r.Component<SoundResourcesManager>("SoundResourcesManager");
    r.Component<SoundElement>("SoundElement").Field("audioSource", &SoundElement::audioSource);
    r.Component<SoundManager>("SoundManager").Field("pfSoundElement", &SoundManager::pfSoundElement);
    r.Component<I18nResourcesManager>("I18nResourcesManager")
        .Field("catalog", &I18nResourcesManager::catalog);
    r.Component<I18nManager>("I18nManager").Field("i18NResourcesManager", &I18nManager::i18NResourcesManager);
    r.Component<I18nElement>("I18nElement");
}

} // namespace Karvex::Corevane
