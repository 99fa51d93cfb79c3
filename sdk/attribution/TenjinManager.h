#pragma once

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/attribution/MmpBaseManager.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Wraps the install-attribution SDK: starts it once (customer id, connection, deferred deep
// link, mediation revenue), forwards events, and keeps the attribution result every session
// report carries.
class TenjinManager final : public MmpBaseManager {
public:
    // The service's API key (a setting, loaded from "KXServiceSettings"; never logged).
    static std::string API_KEY;

    // The attribution result; the session report refers to this same object.
    std::shared_ptr<AnalyticsManager::TenjinData> tenjinData =
        std::make_shared<AnalyticsManager::TenjinData>();

    void Init() override;
    // Sends `eventName` once the SDK instance exists; dropped before.
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;
    // Fills tenjinData from the deferred deep link's fields.
    void OnDeferredDeeplink(const std::map<std::string, std::string>& data);
    // Bucket codes of the persisted interstitial and rewarded counts.
    static int GetInters();
    static int GetRewards();
    // True once Init created the SDK instance.
    bool hasInstance() const { return _tenjin; }

    TenjinManager() = default;

    void OnApplicationPause(bool paused) override;
    void OnDestroyNotQuitting() override {}

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    bool _tenjin = false;
};

} // namespace Karvex::Corevane
