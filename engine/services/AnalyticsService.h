#pragma once

#include "engine/services/AnalyticsParameter.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Outcome of the analytics SDK's dependency check.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

// The mobile analytics SDK: a dependency check, a collection switch and events.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Checks (and tries to fix) the SDK's dependencies; `done` runs on the main thread later.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Runs the answers that are due (the services hub calls it every frame).
    virtual void Tick(double now, int frame) = 0;
};

// The status's name ("Available").
const char* ToString(DependencyStatus status);

} // namespace engine
