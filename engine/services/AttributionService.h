#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class MediationService;

// The install-attribution SDK.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    // Prepares the SDK instance for `apiKey` (the first call wins).
    virtual void GetInstance(const std::string& apiKey) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void Connect() = 0;
    // Asks for the deferred deep link; `done` gets its fields later on the main thread.
    virtual void GetDeferredDeeplink(std::function<void(const std::map<std::string, std::string>&)> done) = 0;
    // Reports every paid impression of `mediation` from now on.
    virtual void SubscribeToImpressions(MediationService& mediation) = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    // Runs the answers that are due (the services hub calls it every frame).
    virtual void Tick(double now, int frame) = 0;
};

} // namespace engine
