#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "sdk/attribution/MmpBaseManager.h"
#include "sdk/core/BaseManager.h"

#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

class TenjinManager;

// Fans attribution work out to the configured attribution services; starts them once the
// mediation SDK is ready and forwards the SDK's milestone events to them.
class MmpManager final : public BaseManager {
public:
    // Raised each time Init ran.
    engine::Event<> OnMmpsInit;
    // The install-attribution service (a child object that starts inactive).
    engine::Ref<TenjinManager> tenjinManager;

    // Activates and starts every service in order, then raises OnMmpsInit.
    void Init();
    // Sends `eventName` to every service, started or not.
    void SendEvent(const std::string& eventName);
    // Passes the tracking consent to every service.
    void SetConsent(bool consent);
    // True once Init ran.
    bool IsInit() const { return _isInit; }
    // The services in use.
    const std::vector<engine::Ref<MmpBaseManager>>& mmps() const { return _mmps; }

    MmpManager() = default;

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    void OnAttributionEvent(const std::string& eventName) { SendEvent(eventName); }

    std::vector<engine::Ref<MmpBaseManager>> _mmps;
    bool _isInit = false;
};

} // namespace Karvex::Corevane
