#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "sdk/core/KXLogCategories.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The SDK configuration, the data asset "KXConfigData". Services read it through KXManager; it
// changes at run time only in memory (log switches outside test builds, the debug interval).
class KXConfig : public engine::Asset {
public:
    // One local notification scheduled at start.
    struct Notification {
        std::string key;
        std::string title;
        std::string message;
        // Delay before the first delivery and, when repeating, the interval.
        int minutes = 0;
        bool repeats = false;
        bool optionAlert = true;
        bool optionSound = true;
        bool optionBadge = true;
        int numberBadge = 0;

        // Declares the serialised fields; the module's registration calls it.
        static void Register(engine::TypeRegistry& registry);
    };

    // The SDK version shown in settings and sent with the session report.
    static constexpr const char* VERSION = "2.20.0";

    std::string gameKxId;
    // Stored form of the settings debug window's access code (each character one code above).
    std::string debugAccessCode;
    // Haptics allowed at all.
    bool Vibration = false;
    bool VibrationDebugLog = false;
    // Sound effects allowed at all.
    bool SoundEffect = false;
    // Music allowed at all.
    bool SoundMusic = false;
    bool NotifAuthorizationAlert = true;
    bool NotifAuthorizationBadge = true;
    bool NotifAuthorizationSound = true;
    // Local notifications scheduled at start.
    std::vector<Notification> NotificationsAuto;
    // Prefix of every A/B sample name.
    unsigned int ABVersion = 1;
    // Sample forced in debug and editor builds ("" for none).
    std::string ABForcedSample;
    // The A/B samples besides "control".
    std::vector<std::string> ABSamples;
    // Logs the drawn sample at start.
    bool ABDebugLog = true;
    bool UseBanners = true;
    bool UseBannersInEditor = true;
    // Seconds between two interstitials.
    float InterstitialInterval = 20.f;
    // A watched rewarded video restarts the interstitial countdown.
    bool rewardedResetDelay = false;
    bool useCustomFirstInterDelay = false;
    float firstInterstitialDelay = 300.f;
    // Optional log lines.
    KXLogCategories activeLogs = KXLogCategories::None;
    bool overrideSettingsWindow = false;
    // Replacement settings window template.
    std::shared_ptr<engine::Prefab> newSettingsWindowPrefab;
    std::string Name;
    std::string FbAppId;
    std::string FbClientToken;
    std::string appleId;
    bool MmpTenjin = true;
    std::string AdMobAndroidAppId;
    std::string AdMobIosAppId;
    std::string IosInterstitial, IosRewarded, IosBanner;
    std::string AndroidInterstitial, AndroidRewarded, AndroidBanner;
    std::string AmazonIosAppID, AmazonIosInterstitial, AmazonIosRewarded, AmazonIosBanner;
    std::string AmazonAndroidAppID, AmazonAndroidInterstitial, AmazonAndroidRewarded, AmazonAndroidBanner;

    // Banner background see-through.
    bool TransparentBannerBackground() const { return _transparentBannerBackground; }
    void SetTransparentBannerBackground(bool v) { _transparentBannerBackground = v; }
    // Banner shown as soon as it is set up.
    bool displayBannerOnStart() const { return _displayBannerOnStart; }
    void SetDisplayBannerOnStart(bool v) { _displayBannerOnStart = v; }
    // The first interstitial request of a run only opens the gate.
    bool SkipFirstInterCall() const { return _skipFirstInterCall; }
    void SetSkipFirstInterCall(bool v) { _skipFirstInterCall = v; }
    // Time scale 0 while a video shows.
    bool PauseGameDuringAd() const { return _pauseGameDuringAd; }
    void SetPauseGameDuringAd(bool v) { _pauseGameDuringAd = v; }

    // Loads the resource "KXConfigData" (nullptr when missing).
    static std::shared_ptr<KXConfig> Create();
    // The device's unique id (device key of reports, mediation user id).
    std::string deviceKey() const;
    // Logs the warning "[Corevane][CONFIG]" + msg.
    static void LogWarning(const std::string& msg);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    bool _transparentBannerBackground = false;
    bool _displayBannerOnStart = true;
    bool _skipFirstInterCall = true;
    bool _pauseGameDuringAd = true;
};

} // namespace Karvex::Corevane
