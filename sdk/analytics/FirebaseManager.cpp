/*
 * Runs the analytics SDK's dependency check from Start, keeps the outcome and raises it to the
 * subscribers. Events raised by the data manager are passed on by name from Awake onwards, without
 * waiting for that check.
 */
#include "sdk/analytics/FirebaseManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/services/AppServices.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

void FirebaseManager::Awake() {
    if (KXManager* kx = kxManager())
        if (KXDataManager* data = kx->dataManager.Get())
            data->analyticsEvent.Add(this, &FirebaseManager::SendEvent);
}

void FirebaseManager::Start() {
    // The check may answer after this manager is gone, hence the Ref that is tested in the
    // callback.
    engine::Ref<FirebaseManager> self(this);
    engine::AppServices::Current()->analytics().CheckAndFixDependencies(
        [self](engine::DependencyStatus status) {
            if (FirebaseManager* manager = self.Get())
                manager->OnDependencies(static_cast<int>(status));
        });
}

void FirebaseManager::OnDependencies(int status) {
    const auto dependency = static_cast<engine::DependencyStatus>(status);
    if (dependency == engine::DependencyStatus::Available) {
        engine::AppServices::Current()->analytics().SetAnalyticsCollectionEnabled(true);
        _initState = InitState::InitSuccessful;
    } else {
        engine::Log::Error(std::string("[Corevane][Firebase] Could not resolve all Firebase dependencies: ") +
                           engine::ToString(dependency));
        _initState = InitState::InitFailed;
    }
    // Raised after the state is stored, so a handler that asks for it sees the result. Failure is
    // raised too.
    _onInitTried.Raise(_initState);
}

void FirebaseManager::OnInitHandling(std::function<void(InitState)> action, bool executeIfAlreadyInit) {
    // 0 is the value before the check and differs from NotInit, which is 1. Once the check is
    // over, an action passed with executeIfAlreadyInit false is dropped, not queued.
    if (static_cast<int>(_initState) == 0) {
        _onInitTried.Add(std::move(action));
        return;
    }
    if (executeIfAlreadyInit && action)
        action(_initState);
}

void FirebaseManager::SendEvent(const std::string& name) {
    engine::AppServices::Current()->analytics().LogEvent(name);
}

void FirebaseManager::Register(engine::TypeRegistry& r) {
    r.Component<FirebaseManager>("FirebaseManager");
}

} // namespace Karvex::Corevane
