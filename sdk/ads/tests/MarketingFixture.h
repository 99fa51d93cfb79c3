#pragma once

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/services/AppServices.h"
#include "engine/services/DesktopAdvertisingId.h"
#include "engine/services/FakeHttp.h"
#include "engine/services/FakeMediation.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingAttribution.h"
#include "engine/services/RecordingLinkOpener.h"
#include "engine/services/RecordingNotifications.h"
#include "engine/services/RecordingSocial.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/FBManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/MarketingTypes.h"
#include "sdk/analytics/RequestManager.h"
#include "sdk/attribution/MmpManager.h"
#include "sdk/attribution/TenjinManager.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/notifications/PushNotificationManager.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/storage/KXDataManager.h"

#include <memory>
#include <string>

namespace sdk_test {

// The SDK with every publishing manager on one template, over recording and scriptable
// stand-ins of the platform services, with fixed backend settings.
class MarketingTest : public SdkTest {
protected:
    using KXConfig = Karvex::Corevane::KXConfig;

    // Types are registered and services installed here, ahead of SpawnSdk, so that the managers
    // find both in place when they are created. Each lambda only picks the setter for its service;
    // Install does the rest.
    MarketingTest() {
        Karvex::Corevane::RegisterMarketingTypes(engine::TypeRegistry::Instance());
        engine::AppServices& services = engine::AppServices::Of(engine());
        mediation = Install<engine::FakeMediation>([&](auto p) { services.SetMediation(std::move(p)); });
        analytics = Install<engine::RecordingAnalytics>([&](auto p) { services.SetAnalytics(std::move(p)); });
        social = Install<engine::RecordingSocial>([&](auto p) { services.SetSocial(std::move(p)); });
        attribution =
            Install<engine::RecordingAttribution>([&](auto p) { services.SetAttribution(std::move(p)); });
        notifications =
            Install<engine::RecordingNotifications>([&](auto p) { services.SetNotifications(std::move(p)); });
        http = Install<engine::FakeHttp>([&](auto p) { services.SetHttp(std::move(p)); });
        links = Install<engine::RecordingLinkOpener>([&](auto p) { services.SetLinks(std::move(p)); });
        advertisingId =
            Install<engine::DesktopAdvertisingId>([&](auto p) { services.SetAdvertisingId(std::move(p)); });
    }
    // DEV_MODE is static and outlives the fixture, so a test that switches it on would otherwise
    // pass it on to the next test in the same process.
    ~MarketingTest() override { Karvex::Corevane::RequestManager::DEV_MODE = false; }

    // A configuration with the three ad units set and the sound on.
    static std::shared_ptr<KXConfig> AdsConfig() {
        auto c = Config();
        c->gameKxId = "riot-test";
        c->AndroidInterstitial = "inter-id";
        c->AndroidRewarded = "rew-id";
        c->AndroidBanner = "banner-id";
        return c;
    }

    // Stands up the SDK; `before` edits the template's managers before they wake.
    Karvex::Corevane::KXManager* SpawnSdk(std::shared_ptr<KXConfig> config = AdsConfig(),
                                          const std::function<void(engine::GameObject&)>& before = {}) {
        using namespace Karvex::Corevane;
        // The managers are added inside this callback, while the template is still being
        // assembled, so references such as pfSoundElement and iBanner are set before the managers
        // wake.
        KXManager* kx = Spawn(std::move(config), [&](engine::GameObject& go) {
            go.AddComponent<KXDataManager>();
            go.AddComponent<ABTestingManager>();
            // Read at spawn time: a test that wants no SoundManager has to clear withSound before
            // it calls SpawnSdk, as a later change has no effect on the spawned object.
            if (withSound)
                go.AddComponent<SoundManager>()->pfSoundElement =
                    engine::Resources::Load<engine::Prefab>("SoundElement");
            go.AddComponent<AnalyticsManager>();
            go.AddComponent<RequestManager>();
            go.AddComponent<FirebaseManager>();
            go.AddComponent<FBManager>();
            go.AddComponent<PushNotificationManager>();
            auto* ads = go.AddComponent<AdsManager>();
            // Both overlays start active and hang under the template object, so they belong to the
            // same hierarchy as the manager that refers to them.
            ads->iInterstitial = Child(go, "InterstitialOverlay", true);
            ads->iBanner = Child(go, "BannerStrip", true);
            // Unlike the overlays, this child is created inactive; the TenjinManager is added to
            // it while it is switched off, and MmpManager holds the reference to it.
            engine::GameObject* tenjin = Child(go, "Tenjin", false);
            go.AddComponent<MmpManager>()->tenjinManager = tenjin->AddComponent<TenjinManager>();
            // Runs last, so the hook sees every component added above and can overwrite a
            // reference already set. The default is an empty std::function, which would throw if
            // it were called, hence the test.
            if (before)
                before(go);
        });
        // These are statics shared by the whole process, written again on each spawn, so a value
        // changed by one test does not survive into the next spawn. They are assigned after Spawn
        // returns and before the caller steps a frame.
        RequestManager::URL_PROD = "https://backend.test/v";
        RequestManager::URL_DEV = "http://127.0.0.1:8080/v";
        AdsManager::DATA_PRIVACY_URL = "https://privacy.test/policy";
        TenjinManager::API_KEY = "TESTKEY0000000000000000000000000";
        return kx;
    }

    // Spawns the SDK and runs the frames until the mediation is ready and the first ads loaded.
    Karvex::Corevane::KXManager* SpawnReady(std::shared_ptr<KXConfig> config = AdsConfig(),
                                            const std::function<void(engine::GameObject&)>& before = {}) {
        Karvex::Corevane::KXManager* kx = SpawnSdk(std::move(config), before);
        Step(3);
        return kx;
    }

    // Needs a spawned SDK, since it dereferences the global instance and its manager without a
    // check.
    Karvex::Corevane::AdsManager& ads() { return *Karvex::Corevane::KXManager::instance->adsManager.Get(); }
    Karvex::Corevane::AnalyticsManager& session() {
        return *Karvex::Corevane::KXManager::instance->analyticsManager.Get();
    }

    // Puts a SoundManager on the template.
    bool withSound = true;
    // The pointers from here on do not own their services. They stay usable for as long as the
    // engine's services keep the installed object, so replacing a service in a test leaves the
    // matching pointer stale.
    engine::FakeMediation* mediation = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::RecordingSocial* social = nullptr;
    engine::RecordingAttribution* attribution = nullptr;
    engine::RecordingNotifications* notifications = nullptr;
    engine::FakeHttp* http = nullptr;
    engine::RecordingLinkOpener* links = nullptr;
    engine::DesktopAdvertisingId* advertisingId = nullptr;

private:
    // Creates a T, gives its ownership away through `set`, and returns the address for the test to
    // use. The address has to be taken first, because the unique_ptr is null once it has been
    // moved from.
    template <class T, class Set> static T* Install(Set set) {
        auto service = std::make_unique<T>();
        T* raw = service.get();
        set(std::move(service));
        return raw;
    }

    // The child is created in the parent's own scene and attached before its active state is set.
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name, bool active) {
        engine::GameObject* child = engine::GameObject::CreateIn(*parent.scene(), name);
        child->transform().SetParent(&parent.transform(), false);
        child->SetActive(active);
        return child;
    }
};

} // namespace sdk_test
