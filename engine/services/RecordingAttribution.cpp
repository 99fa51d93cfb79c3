/*
 * Stores calls as text through Note, which feeds both calls_ and the log, and keeps event names
 * and impression revenues in lists of their own. Impressions come from a handler added to the
 * mediation's event; they are logged but do not enter calls_, so CountCalls does not see them. The
 * deep link answer waits in deferred_ until Tick.
 */
#include "engine/services/RecordingAttribution.h"

#include "engine/services/MediationService.h"

#include <cstdio>

namespace engine {

void RecordingAttribution::Note(const std::string& text) {
    calls_.push_back(text);
    log.Write("attribution " + text);
}

int RecordingAttribution::CountCalls(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the whole text.
    for (const auto& c : calls_)
        n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void RecordingAttribution::GetInstance(const std::string& apiKey) {
    // The key is a credential: record only that one was given.
    Note(apiKey.empty() ? "GetInstance (no key)" : "GetInstance (key set)");
}

void RecordingAttribution::SetCustomerUserId(const std::string& userId) {
    Note("SetCustomerUserId " + userId);
}

void RecordingAttribution::Connect() {
    Note("Connect");
}

void RecordingAttribution::GetDeferredDeeplink(
    std::function<void(const std::map<std::string, std::string>&)> done) {
    Note("GetDeferredDeeplink");
    // Later edits to deeplink affect only later requests.
    const auto fields = deeplink;
    deferred_.Post(0.0, [done = std::move(done), fields] {
        if (done)
            done(fields);
    });
}

void RecordingAttribution::SubscribeToImpressions(MediationService& mediation) {
    Note("SubscribeToImpressions");
    // Asking again for the same mediation is noted but adds no second handler, which would record
    // each impression twice.
    if (subscribed_ == &mediation)
        return;
    subscribed_ = &mediation;
    // The handler holds a weak_ptr because a shared one would keep alive_ from ever expiring. It
    // must be tested before any member is touched, as `this` dangles once the recorder is
    // destroyed.
    mediation.impressionRevenue.Add([this, alive = std::weak_ptr<bool>(alive_)](const AdInfo& info) {
        if (alive.expired())
            return;
        impressions_.push_back(info.revenue);
        char buf[96];
        std::snprintf(buf, sizeof buf, "impression %s %.10g", info.adFormat.c_str(), info.revenue);
        log.Write(std::string("attribution ") + buf);
    });
}

void RecordingAttribution::SendEvent(const std::string& name) {
    events_.push_back(name);
    Note("SendEvent " + name);
}

void RecordingAttribution::OptIn() {
    Note("OptIn");
}
void RecordingAttribution::OptOut() {
    Note("OptOut");
}

} // namespace engine
