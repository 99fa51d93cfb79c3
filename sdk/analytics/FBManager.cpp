/*
 * Starts the social SDK from Awake and reports the app's activation once it is ready. Without a
 * configured app id the manager stays disabled, and both callbacks then return at once.
 */
#include "sdk/analytics/FBManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AppServices.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"

namespace Karvex::Corevane {

void FBManager::Awake() {
    KXManager* kx = kxManager();
    if (kx)
        kx->fbManager = this;
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    if (!config || config->FbAppId.empty()) {
        KXConfig::LogWarning("[Facebook] not init");
        return;
    }
    // Must be set before InitCallback can run, which does nothing while the manager is disabled.
    _isEnable = true;
    engine::SocialService& social = engine::AppServices::Current()->social();
    // When the SDK is already running, Init is skipped and the activation is sent directly.
    if (social.IsInitialized()) {
        InitCallback();
        return;
    }
    // The SDK may answer after this manager is gone, so the callbacks hold a Ref and check it
    // before each use.
    engine::Ref<FBManager> self(this);
    social.Init(
        [self] {
            if (FBManager* manager = self.Get())
                manager->InitCallback();
        },
        [self](bool shown) {
            if (FBManager* manager = self.Get())
                manager->OnHideUnity(shown);
        });
}

void FBManager::InitCallback() {
    if (!_isEnable)
        return;
    engine::SocialService& social = engine::AppServices::Current()->social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        engine::Log::Info("[Corevane][Facebook] Failed to Initialize the Facebook SDK");
}

void FBManager::OnHideUnity(bool isGameShown) {
    if (!_isEnable)
        return;
    // A request, not a write of 1: showing the game again must not unpause a paused menu.
    if (isGameShown)
        engine::Time::ReleaseTimeScale(this);
    else
        engine::Time::RequestTimeScale(this, 0.f);
}

void FBManager::Register(engine::TypeRegistry& r) {
    r.Component<FBManager>("FBManager");
}

} // namespace Karvex::Corevane
