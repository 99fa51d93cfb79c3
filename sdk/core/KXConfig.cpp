/*
 * Connects the SDK configuration to its asset. The Register functions pair serialised names with
 * members, and Create loads the resource that holds the values. The device key is the exception:
 * it comes from the system and is not part of the asset. A new setting therefore needs both a
 * member in the header and an entry in Register, under a name that existing assets do not use for
 * something else.
 */
#include "sdk/core/KXConfig.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"

namespace Karvex::Corevane {

// The result can be null, so users of the configuration have to check it first, as TenjinManager
// does before it asks for the device key.
std::shared_ptr<KXConfig> KXConfig::Create() {
    return engine::Resources::Load<KXConfig>("KXConfigData");
}

// Asks the system on each call and keeps nothing in the configuration, so the value cannot be set
// through the asset.
std::string KXConfig::deviceKey() const {
    return engine::SystemInfo::DeviceUniqueIdentifier();
}

// Static, so it also works when no configuration was loaded. No space is added after the tag: "x"
// is logged as "[Corevane][CONFIG]x".
void KXConfig::LogWarning(const std::string& msg) {
    engine::Log::Warning("[Corevane][CONFIG]" + msg);
}

// Lists all members of the struct, so a member added there needs a line here as well. The record
// exists for the NotificationsAuto list of KXConfig and is registered before it in RegisterTypes.
void KXConfig::Notification::Register(engine::TypeRegistry& r) {
    r.Record<KXConfig::Notification>("KXConfig.Notification")
        .Field("key", &KXConfig::Notification::key)
        .Field("title", &KXConfig::Notification::title)
        .Field("message", &KXConfig::Notification::message)
        .Field("minutes", &KXConfig::Notification::minutes)
        .Field("repeats", &KXConfig::Notification::repeats)
        .Field("optionAlert", &KXConfig::Notification::optionAlert)
        .Field("optionSound", &KXConfig::Notification::optionSound)
        .Field("optionBadge", &KXConfig::Notification::optionBadge)
        .Field("numberBadge", &KXConfig::Notification::numberBadge);
}

// The quoted strings are the names used in the asset, so a C++ member can be renamed freely, while
// changing a string cuts the setting off from assets already written. Public members are bound
// directly with Field. The four private flags go through Property with their getter and setter, so
// logic added to a setter would also apply to loaded values. VERSION is a compile-time constant
// and has no entry. The types of activeLogs and NotificationsAuto have registrations of their own,
// made before this one in RegisterTypes.
void KXConfig::Register(engine::TypeRegistry& r) {
    // A broken configuration file must not keep the whole SDK from starting.
    r.Record<KXConfig>("KXConfig")
        .DefaultsOnLoadError()
        .Field("gameKxId", &KXConfig::gameKxId)
        .Field("debugAccessCode", &KXConfig::debugAccessCode)
        .Field("Vibration", &KXConfig::Vibration)
        .Field("VibrationDebugLog", &KXConfig::VibrationDebugLog)
        .Field("SoundEffect", &KXConfig::SoundEffect)
        .Field("SoundMusic", &KXConfig::SoundMusic)
        .Field("NotifAuthorizationAlert", &KXConfig::NotifAuthorizationAlert)
        .Field("NotifAuthorizationBadge", &KXConfig::NotifAuthorizationBadge)
        .Field("NotifAuthorizationSound", &KXConfig::NotifAuthorizationSound)
        .Field("NotificationsAuto", &KXConfig::NotificationsAuto)
        .Field("ABVersion", &KXConfig::ABVersion)
        .Field("ABForcedSample", &KXConfig::ABForcedSample)
        .Field("ABSamples", &KXConfig::ABSamples)
        .Field("ABDebugLog", &KXConfig::ABDebugLog)
        .Field("UseBanners", &KXConfig::UseBanners)
        .Field("UseBannersInEditor", &KXConfig::UseBannersInEditor)
        .Property("TransparentBannerBackground", &KXConfig::TransparentBannerBackground,
                  &KXConfig::SetTransparentBannerBackground)
        .Property("displayBannerOnStart", &KXConfig::displayBannerOnStart, &KXConfig::SetDisplayBannerOnStart)
        .Field("InterstitialInterval", &KXConfig::InterstitialInterval)
        .Field("rewardedResetDelay", &KXConfig::rewardedResetDelay)
        .Field("useCustomFirstInterDelay", &KXConfig::useCustomFirstInterDelay)
        .Field("firstInterstitialDelay", &KXConfig::firstInterstitialDelay)
        .Property("SkipFirstInterCall", &KXConfig::SkipFirstInterCall, &KXConfig::SetSkipFirstInterCall)
        .Property("PauseGameDuringAd", &KXConfig::PauseGameDuringAd, &KXConfig::SetPauseGameDuringAd)
        .Field("activeLogs", &KXConfig::activeLogs)
        .Field("overrideSettingsWindow", &KXConfig::overrideSettingsWindow)
        .Field("newSettingsWindowPrefab", &KXConfig::newSettingsWindowPrefab)
        .Field("Name", &KXConfig::Name)
        .Field("FbAppId", &KXConfig::FbAppId)
        .Field("FbClientToken", &KXConfig::FbClientToken)
        .Field("appleId", &KXConfig::appleId)
        .Field("MmpTenjin", &KXConfig::MmpTenjin)
        .Field("AdMobAndroidAppId", &KXConfig::AdMobAndroidAppId)
        .Field("AdMobIosAppId", &KXConfig::AdMobIosAppId)
        .Field("IosInterstitial", &KXConfig::IosInterstitial)
        .Field("IosRewarded", &KXConfig::IosRewarded)
        .Field("IosBanner", &KXConfig::IosBanner)
        .Field("AndroidInterstitial", &KXConfig::AndroidInterstitial)
        .Field("AndroidRewarded", &KXConfig::AndroidRewarded)
        .Field("AndroidBanner", &KXConfig::AndroidBanner)
        .Field("AmazonIosAppID", &KXConfig::AmazonIosAppID)
        .Field("AmazonIosInterstitial", &KXConfig::AmazonIosInterstitial)
        .Field("AmazonIosRewarded", &KXConfig::AmazonIosRewarded)
        .Field("AmazonIosBanner", &KXConfig::AmazonIosBanner)
        .Field("AmazonAndroidAppID", &KXConfig::AmazonAndroidAppID)
        .Field("AmazonAndroidInterstitial", &KXConfig::AmazonAndroidInterstitial)
        .Field("AmazonAndroidRewarded", &KXConfig::AmazonAndroidRewarded)
        .Field("AmazonAndroidBanner", &KXConfig::AmazonAndroidBanner);
}

} // namespace Karvex::Corevane
