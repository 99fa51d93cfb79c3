/*
 * Gathers the type registration of the marketing managers, their settings asset and one ads enum
 * in a single call, so the module needs just one entry point.
 */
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
    // Each enumerator is paired with its text by hand, so a new one needs its own entry here.
    r.Enum<O>("AdsManager.BooleanOverride",
              {{"NoOverride", O::NoOverride}, {"True", O::True}, {"False", O::False}});
    KXServiceSettings::Register(r);
    AdsManager::Register(r);
    AnalyticsManager::Register(r);
    RequestManager::Register(r);
    FirebaseManager::Register(r);
    FBManager::Register(r);
    PushNotificationManager::Register(r);
    TenjinManager::Register(r);
    MmpManager::Register(r);
}

} // namespace Karvex::Corevane
