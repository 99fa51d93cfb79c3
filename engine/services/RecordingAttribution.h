#pragma once

#include "engine/core/Event.h"
#include "engine/services/AttributionService.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/RecordLog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The attribution SDK on a desktop and in tests: records each call (and writes it to the record
// log), answers the deferred deep link with `deeplink` one frame later, and counts the paid
// impressions it hears from the mediation SDK.
class RecordingAttribution final : public AttributionService {
public:
    // Fields the deferred deep link answers with.
    std::map<std::string, std::string> deeplink;
    RecordLog log;

    void GetInstance(const std::string& apiKey) override;
    void SetCustomerUserId(const std::string& userId) override;
    void Connect() override;
    void GetDeferredDeeplink(std::function<void(const std::map<std::string, std::string>&)> done) override;
    void SubscribeToImpressions(MediationService& mediation) override;
    void SendEvent(const std::string& name) override;
    void OptIn() override;
    void OptOut() override;
    void Tick(double now, int frame) override { deferred_.Run(now, frame); }

    // Calls received, in order ("GetInstance KEY", "Connect", "SendEvent 10_interstitials_watched").
    const std::vector<std::string>& calls() const { return calls_; }
    // Number of calls whose text starts with `prefix`.
    int CountCalls(const std::string& prefix) const;
    // Event names sent, in order.
    const std::vector<std::string>& events() const { return events_; }
    // Paid impressions heard, with their revenue.
    const std::vector<double>& impressions() const { return impressions_; }

private:
    void Note(const std::string& text);

    DeferredCalls deferred_;
    std::vector<std::string> calls_;
    std::vector<std::string> events_;
    std::vector<double> impressions_;
    MediationService* subscribed_ = nullptr;
    // Lets the impression handler tell that this recorder is gone (the mediation may outlive it).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
