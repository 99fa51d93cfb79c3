#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/services/AdvertisingIdService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/HttpService.h"
#include "engine/services/InSceneAdService.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/MediationService.h"
#include "engine/services/NotificationService.h"
#include "engine/services/SocialService.h"

#include <chrono>
#include <memory>

namespace engine {

class Engine;

// The publishing services of one engine: ad mediation, in-scene ads, analytics, social network,
// attribution, local notifications, web requests, the link opener and the advertising id. Made on first use
// with the desktop stand-ins; a test or the app swaps one for a double with the setters (null
// restores the desktop one). Runs the stand-ins' answers at the start of every frame and, at
// shutdown, gives requests in flight up to quitFlushTimeout to finish.
class AppServices final : public EngineSystem {
public:
    AppServices();
    ~AppServices() override;

    // The services of `engine`, added to it on first use.
    static AppServices& Of(Engine& engine);
    // The services of the current engine, or nullptr without an engine.
    static AppServices* Current();

    MediationService& mediation() { return *mediation_; }
    InSceneAdService& inSceneAds() { return *inSceneAds_; }
    AnalyticsService& analytics() { return *analytics_; }
    SocialService& social() { return *social_; }
    AttributionService& attribution() { return *attribution_; }
    NotificationService& notifications() { return *notifications_; }
    HttpService& http();
    LinkOpener& links() { return *links_; }
    AdvertisingIdService& advertisingId() { return *advertisingId_; }

    void SetMediation(std::unique_ptr<MediationService> service);
    void SetInSceneAds(std::unique_ptr<InSceneAdService> service);
    void SetAnalytics(std::unique_ptr<AnalyticsService> service);
    void SetSocial(std::unique_ptr<SocialService> service);
    void SetAttribution(std::unique_ptr<AttributionService> service);
    void SetNotifications(std::unique_ptr<NotificationService> service);
    void SetHttp(std::unique_ptr<HttpService> service);
    void SetLinks(std::unique_ptr<LinkOpener> service);
    void SetAdvertisingId(std::unique_ptr<AdvertisingIdService> service);

    // Longest wait for requests in flight at shutdown.
    std::chrono::milliseconds quitFlushTimeout{2000};

    void PreUpdate() override;
    void Shutdown() override;

private:
    std::unique_ptr<MediationService> mediation_;
    std::unique_ptr<InSceneAdService> inSceneAds_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<NotificationService> notifications_;
    std::unique_ptr<HttpService> http_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<AdvertisingIdService> advertisingId_;
};

} // namespace engine
