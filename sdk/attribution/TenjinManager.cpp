/*
 * Starts the attribution SDK once, hands it events and consent, and copies its deferred deep link
 * answer into tenjinData, which the session report shares. The flag _tenjin gates the instance
 * calls: Init sets it, and until then events and consent changes are dropped, not queued. Two
 * static functions turn the persisted ad counts into bucket codes and need no started service.
 */
#include "sdk/attribution/TenjinManager.h"

#include "engine/assets/Reflection.h"
#include "engine/services/AppServices.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

#include <algorithm>
#include <cctype>

namespace Karvex::Corevane {

std::string TenjinManager::API_KEY;

void TenjinManager::Init() {
    // Init is reached both from MmpManager::Init, which may run more than once, and from a resume;
    // this check keeps the set-up and its subscriptions from being repeated.
    if (_tenjin)
        return;
    engine::AppServices& services = *engine::AppServices::Current();
    engine::AttributionService& tenjin = services.attribution();
    tenjin.GetInstance(API_KEY);
    _tenjin = true;
    KXManager* kx = kxManager();
    tenjin.SetCustomerUserId(kx && kx->kxConfig ? kx->kxConfig->deviceKey() : "");
    tenjin.Connect();
    // The answer may come after this object is gone, so the callback holds a Ref and checks it
    // instead of capturing the raw pointer.
    engine::Ref<TenjinManager> self(this);
    tenjin.GetDeferredDeeplink([self](const std::map<std::string, std::string>& data) {
        if (TenjinManager* manager = self.Get())
            manager->OnDeferredDeeplink(data);
    });
    tenjin.SubscribeToImpressions(services.mediation());
}

void TenjinManager::OnApplicationPause(bool paused) {
    // A resume starts the service if that has not happened yet; otherwise Init returns at once.
    if (!paused)
        Init();
}

void TenjinManager::SendEvent(const std::string& eventName) {
    if (_tenjin)
        engine::AppServices::Current()->attribution().SendEvent(eventName);
}

void TenjinManager::SetConsent(bool consent) {
    if (!_tenjin)
        return;
    if (consent)
        engine::AppServices::Current()->attribution().OptIn();
    else
        engine::AppServices::Current()->attribution().OptOut();
}

void TenjinManager::OnDeferredDeeplink(const std::map<std::string, std::string>& data) {
    AnalyticsManager::TenjinData& t = *tenjinData;
    // Set even when the answer holds no fields, so it means that an answer came, not that an
    // attribution was found.
    t.is_init = true;
    const std::pair<const char*, std::optional<std::string>*> texts[] = {
        {"advertising_id", &t.advertising_id},
        {"ad_network", &t.ad_network},
        {"campaign_id", &t.campaign_id},
        {"campaign_name", &t.campaign_name},
        {"site_id", &t.site_id},
        {"referrer", &t.referrer},
        {"deferred_deeplink_url", &t.deferred_deeplink_url},
    };
    // A missing key leaves the member at its earlier value, while a key with empty text overwrites
    // it with "".
    for (const auto& [key, member] : texts)
        if (auto it = data.find(key); it != data.end())
            *member = it->second;
    const std::pair<const char*, bool*> flags[] = {{"clicked_tenjin_link", &t.clicked_tenjin_link},
                                                   {"is_first_session", &t.is_first_session}};
    for (const auto& [key, member] : flags)
        if (auto it = data.find(key); it != data.end()) {
            // Case is ignored: "True" and "TRUE" both give true, and any other text, such as
            // "yes", gives false.
            std::string lower = it->second;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            *member = lower == "true";
        }
}

int TenjinManager::GetInters() {
    const int n = KXDataManager::GetInterstitialsNb();
    // The thresholds run from the highest down, so the first match decides: 12 fails the tests
    // down to n > 14, passes n > 9 and gives 3.
    if (n > 49)
        return 7;
    if (n > 24)
        return 6;
    if (n > 19)
        return 5;
    if (n > 14)
        return 4;
    if (n > 9)
        return 3;
    if (n > 4)
        return 2;
    if (n > 0)
        return 1;
    return 0;
}

int TenjinManager::GetRewards() {
    const int n = KXDataManager::GetRewardedsNb();
    // The codes are multiples of 8 and GetInters stays within 0 to 7, so a sum of the two can be
    // split again: 12 rewarded videos give 40, 12 interstitials give 3, and 43 stands for that
    // pair alone.
    if (n > 19)
        return 56;
    if (n > 14)
        return 48;
    if (n > 9)
        return 40;
    if (n > 4)
        return 32;
    if (n > 2)
        return 24;
    if (n == 2)
        return 16;
    if (n == 1)
        return 8;
    return 0;
}

void TenjinManager::Register(engine::TypeRegistry& r) {
    r.Component<TenjinManager>("TenjinManager");
}

} // namespace Karvex::Corevane
