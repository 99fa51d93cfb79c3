/*
 * Builds backend addresses, posts JSON and returns the replies by polling. SendPost stores a
 * request with its callback in _requests, and Update looks through that list each frame and
 * completes at most one entry. Awake publishes this object on the KXManager and applies the
 * service settings, which should happen before addresses are built from the static URLs. The
 * getters read identity values from the manager, its config or the data manager, and those that
 * need the manager give an empty string without it.
 */
#include "sdk/analytics/RequestManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/AppServices.h"
#include "sdk/analytics/KXServiceSettings.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

std::string RequestManager::URL_PROD;
std::string RequestManager::URL_DEV;
bool RequestManager::DEV_MODE = false;

std::string RequestManager::GetUrlEmptyStatic(const std::string& action, bool prod) {
    // The development base needs DEV_MODE on and prod false; prod true overrides DEV_MODE. A base
    // ending in "/v" with action "analytics/session" ends as "/v6/analytics/session".
    const std::string& base = DEV_MODE && !prod ? URL_DEV : URL_PROD;
    return base + std::to_string(VERSION) + "/" + action;
}

void RequestManager::Awake() {
    if (KXManager* kx = kxManager())
        kx->requestManager = this;
    KXServiceSettings::Apply();
}

void RequestManager::Start() {
    engine::AppServices::Current()->advertisingId().RequestAdvertisingId([](const std::string& id) {
        // An empty answer must not overwrite an id stored earlier.
        if (!id.empty())
            KXDataManager::SetAdvertisingId(id);
    });
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
    auto request =
        engine::AppServices::Current()->http().Post(uri, data, {{"Content-Type", "application/json"}});
    // Without a callback the request is not tracked here, so its outcome is neither polled nor
    // logged by Update.
    if (action)
        _requests.emplace_back(std::move(request), std::move(action));
    DebugLog("[POST] " + uri + " = " + data);
}

void RequestManager::Update() {
    for (auto it = _requests.begin(); it != _requests.end(); ++it) {
        if (!it->first->isDone())
            continue;
        // Taken out before the callback runs: it may post again.
        auto [request, action] = std::move(*it);
        // Erasing invalidates the iterator, and a callback that posts can reallocate the vector.
        // That is why the pair is moved out first and the loop is left right after the callback.
        _requests.erase(it);
        const engine::HttpResult result = request->result();
        if (result == engine::HttpResult::ConnectionError || result == engine::HttpResult::ProtocolError) {
            action(std::nullopt);
            DebugLog("[HttpRequest][ERROR] " + request->url() + " " + request->error());
        } else {
            action(request->text());
        }
        return;
    }
}

void RequestManager::DebugLog(const std::string& message) {
    KXManager* kx = kxManager();
    const KXConfig* config = kx ? kx->kxConfig.get() : nullptr;
    if (config && HasCategory(config->activeLogs, KXLogCategories::CVRequests))
        engine::Log::Info("[Corevane - Request]" + message);
}

std::string RequestManager::GetDeviceKey() const {
    KXManager* kx = kxManager();
    return kx && kx->kxConfig ? kx->kxConfig->deviceKey() : "";
}

std::string RequestManager::GetAdvertisingId() const {
    return KXDataManager::GetAdvertisingId();
}

std::string RequestManager::GetGameKey() const {
    KXManager* kx = kxManager();
    return kx && kx->kxConfig ? kx->kxConfig->gameKxId : "";
}

std::string RequestManager::GetGameVersion() const {
    return engine::Application::Version();
}

std::string RequestManager::GetGameAbTesting() const {
    KXManager* kx = kxManager();
    ABTestingManager* ab = kx ? kx->abTestingManager.Get() : nullptr;
    return ab ? ab->GetPlayerSample() : "";
}

void RequestManager::Register(engine::TypeRegistry& r) {
    r.Component<RequestManager>("RequestManager");
}

} // namespace Karvex::Corevane
