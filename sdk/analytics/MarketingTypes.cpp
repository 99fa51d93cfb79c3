#include "sdk/analytics/MarketingTypes.h"

#include "engine/assets/Reflection.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/FBManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/KXServiceSettings.h"
#include "sdk/analytics/RequestManager.h"
#include "sdk/attribution/MmpManager.h"
#include "sdk/attribution/TenjinManager.h"
#include "sdk/notifications/PushNotificationManager.h"

namespace Karvex::Corevane {

void RegisterMarketingTypes(engine::TypeRegistry& r) {
    using O = AdsManager::BooleanOverride;
    r.Enum<O>("AdsManager.BooleanOverride",
              {{"NoOverride", O::NoOverride}, {"True", O::True}, {"False", O::False}});
    r.Record<KXServiceSettings>("KXServiceSettings")
        .Field("analyticsUrlProd", &KXServiceSettings::analyticsUrlProd)
        .Field("analyticsUrlDev", &KXServiceSettings::analyticsUrlDev)
        .Field("dataPrivacyUrl", &KXServiceSettings::dataPrivacyUrl)
        .Field("tenjinApiKey", &KXServiceSettings::tenjinApiKey);
    r.Component<AdsManager>("AdsManager")
        .Field("iInterstitial", &AdsManager::iInterstitial)
        .Field("iBanner", &AdsManager::iBanner)
        .Field("delayInterstitialOverride", &AdsManager::delayInterstitialOverride)
        .Field("customFirstInterDelayOverride", &AdsManager::customFirstInterDelayOverride)
        .Field("rewardedResetDelayOverride", &AdsManager::rewardedResetDelayOverride)
        .Field("useCustomFirstInterDelayOverride", &AdsManager::useCustomFirstInterDelayOverride);
    r.Component<AnalyticsManager>("AnalyticsManager");
    r.Component<RequestManager>("RequestManager");
    r.Component<FirebaseManager>("FirebaseManager");
    r.Component<FBManager>("FBManager");
    r.Component<PushNotificationManager>("PushNotificationManager");
    r.Component<TenjinManager>("TenjinManager");
    r.Component<MmpManager>("MmpManager").Field("tenjinManager", &MmpManager::tenjinManager);
}

} // namespace Karvex::Corevane
