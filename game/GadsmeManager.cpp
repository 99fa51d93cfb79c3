/*
 * Connects the in-scene ad service to the game camera and to the SDK's analytics. Awake settles
 * which bridge is the scene's, Start hands over the camera, starts the service and subscribes, and
 * the two handlers then pass impressions and clicks on. The ad service and the analytics are
 * looked up at each use, and a missing one turns the call into a no-op.
 */
#include "game/GadsmeManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/render/Camera.h"
#include "engine/services/AppServices.h"
#include "engine/services/InSceneAdService.h"
#include "player/Cam.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/KXManager.h"

namespace Karvex {

namespace {
Corevane::AnalyticsManager* Analytics() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    return kx ? kx->analyticsManager.Get() : nullptr;
}

// The game camera: the camera under Cam's object, else the scene's main camera.
engine::Camera* GameCamera() {
    // If Cam exists but has no camera under it, the search still falls through to the main camera.
    if (KXBehaviour::CAM)
        if (auto* camera = KXBehaviour::CAM->gameObject().GetComponentInChildren<engine::Camera>(true))
            return camera;
    return engine::Camera::main();
}
} // namespace

engine::InSceneAdService* GadsmeManager::Service() {
    engine::AppServices* services = engine::AppServices::Current();
    return services ? &services->inSceneAds() : nullptr;
}

void GadsmeManager::EnableClicks(bool enabled) {
    if (auto* service = Service())
        service->EnableClicks(enabled);
}

void GadsmeManager::OnImpression(const engine::InSceneImpression& impression) {
    Corevane::AnalyticsManager* analytics = Analytics();
    if (!analytics)
        return;
    Corevane::AnalyticsManager::AdData data;
    data.revenue = static_cast<float>(impression.netRevenue);
    data.country_code = impression.countryCode;
    data.currency = impression.currency;
    analytics->AddInappAdAdData(data);
    analytics->InappAdShow();
}

void GadsmeManager::OnClick(const engine::InSceneAdContent& /*content*/) {
    if (Corevane::AnalyticsManager* analytics = Analytics())
        analytics->InappAdClick();
}

void GadsmeManager::Awake() {
    // The first bridge keeps the slot. A later one removes its whole object, so other components
    // placed on that object go with it.
    if (instance && instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void GadsmeManager::Start() {
    engine::InSceneAdService* service = Service();
    if (!service)
        return;
    // The camera is set before Init, so the service already has one when it starts.
    service->SetCamera(engine::Ref<engine::Component>(GameCamera()));
    service->SetAutoCamera(false);
    service->Init(nullptr);
    service->onImpression.Add(this, &GadsmeManager::OnImpression);
    service->onClick.Add(this, &GadsmeManager::OnClick);
}

void GadsmeManager::Register(engine::TypeRegistry& r) {
    r.Component<GadsmeManager>("GadsmeManager");
}

} // namespace Karvex
