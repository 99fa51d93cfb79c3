/*
 * Owns one engine's publishing services and drives them. Every slot but the web one is filled in
 * the constructor and refilled when a setter gets null, so the accessors dereference without a
 * check; the web client is made at the first http() call. PreUpdate passes the frame's time to the
 * services that have a Tick, and Shutdown gives web requests a bounded wait.
 */
#include "engine/services/AppServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/DesktopAdvertisingId.h"
#include "engine/services/DesktopInSceneAds.h"
#include "engine/services/DesktopLinkOpener.h"
#include "engine/services/DesktopMediation.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingAttribution.h"
#include "engine/services/RecordingNotifications.h"
#include "engine/services/RecordingSocial.h"

namespace engine {

namespace {
// Null makes a fresh Desktop, not the one replaced earlier, so its settings and records start
// over. The assignment destroys the old service, so a reference taken from an accessor before the
// swap must not be used after it.
template <class T, class Desktop> void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service) {
    slot = service ? std::move(service) : std::make_unique<Desktop>();
}
} // namespace

AppServices::AppServices()
    : mediation_(std::make_unique<DesktopMediation>()), inSceneAds_(std::make_unique<DesktopInSceneAds>()),
      analytics_(std::make_unique<RecordingAnalytics>()), social_(std::make_unique<RecordingSocial>()),
      attribution_(std::make_unique<RecordingAttribution>()),
      notifications_(std::make_unique<RecordingNotifications>()),
      links_(std::make_unique<DesktopLinkOpener>()),
      advertisingId_(std::make_unique<DesktopAdvertisingId>()) {}

AppServices::~AppServices() = default;

// Looks the hub up before adding it, so repeated calls for one engine share the same services.
AppServices& AppServices::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<AppServices>())
        return *existing;
    return *engine.AddSystem(std::make_unique<AppServices>());
}

// Goes through Of, so this may add the hub as a side effect; null means only that there is no
// current engine.
AppServices* AppServices::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

HttpService& AppServices::http() {
    // The worker thread starts only when something actually goes on the network.
    if (!http_)
        http_ = std::make_unique<HttpClient>();
    return *http_;
}

void AppServices::SetMediation(std::unique_ptr<MediationService> s) {
    Replace<MediationService, DesktopMediation>(mediation_, std::move(s));
}
void AppServices::SetInSceneAds(std::unique_ptr<InSceneAdService> s) {
    Replace<InSceneAdService, DesktopInSceneAds>(inSceneAds_, std::move(s));
}
void AppServices::SetAnalytics(std::unique_ptr<AnalyticsService> s) {
    Replace<AnalyticsService, RecordingAnalytics>(analytics_, std::move(s));
}
void AppServices::SetSocial(std::unique_ptr<SocialService> s) {
    Replace<SocialService, RecordingSocial>(social_, std::move(s));
}
void AppServices::SetAttribution(std::unique_ptr<AttributionService> s) {
    Replace<AttributionService, RecordingAttribution>(attribution_, std::move(s));
}
void AppServices::SetNotifications(std::unique_ptr<NotificationService> s) {
    Replace<NotificationService, RecordingNotifications>(notifications_, std::move(s));
}
// Unlike the other setters, null empties the slot, and the next http() call makes an HttpClient.
void AppServices::SetHttp(std::unique_ptr<HttpService> s) {
    http_ = std::move(s);
}
void AppServices::SetLinks(std::unique_ptr<LinkOpener> s) {
    Replace<LinkOpener, DesktopLinkOpener>(links_, std::move(s));
}
void AppServices::SetAdvertisingId(std::unique_ptr<AdvertisingIdService> s) {
    Replace<AdvertisingIdService, DesktopAdvertisingId>(advertisingId_, std::move(s));
}

void AppServices::PreUpdate() {
    // Read once, so the services judge their due calls against the same moment and frame.
    const double now = Time::UnscaledTimePrecise();
    const int frame = Time::FrameCount();
    mediation_->Tick(now, frame);
    inSceneAds_->Tick(now, frame);
    analytics_->Tick(now, frame);
    social_->Tick(now, frame);
    attribution_->Tick(now, frame);
    advertisingId_->Tick(now, frame);
}

void AppServices::Shutdown() {
    // Tests the slot itself, since http() would create a client just to quit.
    if (http_ && http_->inFlight() > 0 && !http_->Flush(quitFlushTimeout))
        Log::Warning("[Services] web requests still running at quit were abandoned");
}

} // namespace engine
