#pragma once

#include "engine/services/AnalyticsService.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/RecordLog.h"

#include <string>
#include <vector>

namespace engine {

// Analytics on a desktop and in tests: records every event, optionally appends each one to a
// text log a user can read, and answers the dependency check with `dependencyStatus` one frame
// later.
class RecordingAnalytics final : public AnalyticsService {
public:
    // One event as received.
    struct Entry {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    // The answer of the dependency check.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    // Where each line goes besides the records (no file by default).
    RecordLog log;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void Tick(double now, int frame) override { deferred_.Run(now, frame); }

    // Events received, oldest first.
    const std::vector<Entry>& events() const { return events_; }
    // Events named `name`.
    std::vector<Entry> EventsNamed(const std::string& name) const;
    // The collection switch as last set.
    bool collectionEnabled() const { return collectionEnabled_; }
    // Number of dependency checks asked for.
    int checks() const { return checks_; }

private:
    DeferredCalls deferred_;
    std::vector<Entry> events_;
    bool collectionEnabled_ = false;
    int checks_ = 0;
};

} // namespace engine
