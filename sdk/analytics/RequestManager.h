#pragma once

#include "engine/services/HttpRequest.h"
#include "sdk/core/BaseManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Posts JSON to the maker's backend without blocking the frame, hands finished requests back to
// their callbacks on the main thread (at most one per frame), and fetches the advertising id.
class RequestManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -10;

    // Platform codes of the backend.
    enum class e_Platforms : int { None = 0, Ios = 1, Android = 2 };
    // Gets the reply text, or none when the request failed.
    using OnComplete = std::function<void(const std::optional<std::string>&)>;

    // Production base address, ending in "/v" (a setting, loaded from "KXServiceSettings").
    static std::string URL_PROD;
    // Development base address, ending in "/v" (a setting).
    static std::string URL_DEV;
    // API version appended to the base address.
    static constexpr int VERSION = 6;
    // Sends to URL_DEV instead of URL_PROD.
    static bool DEV_MODE;

    // base + VERSION + "/" + action; the base is URL_DEV when DEV_MODE is set and prod is false.
    static std::string GetUrlEmptyStatic(const std::string& action, bool prod = false);
    std::string GetUrlEmpty(const std::string& action) const { return GetUrlEmptyStatic(action); }

    // Posts `data` as JSON to `uri`; `action` gets the outcome on a later frame.
    void SendPost(const std::string& uri, const std::string& data, OnComplete action = nullptr);

    std::string GetDeviceKey() const;
    std::string GetAdvertisingId() const;
    std::string GetDeviceAdvertisingId() const { return GetAdvertisingId(); }
    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;
    int GetPlatform() const { return static_cast<int>(e_Platforms::Android); }
    int GetDevicePlatform() const { return GetPlatform(); }

    // Requests whose callback has not run yet.
    size_t pendingCallbacks() const { return _requests.size(); }

    RequestManager() = default;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    static void DebugLog(const std::string& message);

    std::vector<std::pair<std::shared_ptr<engine::HttpRequest>, OnComplete>> _requests;
};

} // namespace Karvex::Corevane
