/*
 * Collects the enabled attribution services once on waking, then passes starts, events and consent
 * down that list in order. Events arrive through the data manager's attributionEvent, hooked up in
 * Awake, so they can come in before Init has run; the service itself decides what to do with an
 * early one.
 */
#include "sdk/attribution/MmpManager.h"

#include "engine/assets/Reflection.h"
#include "sdk/attribution/TenjinManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

void MmpManager::Awake() {
    KXManager* kx = kxManager();
    if (kx) {
        kx->mmpManager = this;
        // The subscription is tried only here, so dataManager must already be set in the registry
        // when this object wakes.
        if (KXDataManager* data = kx->dataManager.Get())
            data->attributionEvent.Add(this, &MmpManager::OnAttributionEvent);
    }
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    if (config && config->MmpTenjin && tenjinManager)
        _mmps.emplace_back(tenjinManager.Get());
}

void MmpManager::Init() {
    for (const auto& ref : _mmps)
        if (MmpBaseManager* mmp = ref.Get()) {
            // The service's object starts inactive, and while it is inactive it hears no resume
            // callback.
            mmp->gameObject().SetActive(true);
            mmp->Init();
        }
    OnMmpsInit.Raise();
    // Set after the event is raised: on the first run a handler of OnMmpsInit still reads IsInit()
    // as false, while NotifyMmpsInit runs with it true.
    _isInit = true;
    if (KXManager* kx = kxManager())
        kx->NotifyMmpsInit();
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (const auto& ref : _mmps)
        if (MmpBaseManager* mmp = ref.Get())
            mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (const auto& ref : _mmps)
        if (MmpBaseManager* mmp = ref.Get())
            mmp->SetConsent(consent);
}

void MmpManager::Register(engine::TypeRegistry& r) {
    r.Component<MmpManager>("MmpManager").Field("tenjinManager", &MmpManager::tenjinManager);
}

} // namespace Karvex::Corevane
