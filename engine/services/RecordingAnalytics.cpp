/*
 * Keeps analytics events in memory and mirrors them as readable text to the log. Both LogEvent
 * overloads end in the one that stores the event, and neither looks at the collection switch, so
 * events are recorded while it is off too. The answer to the dependency check waits in deferred_
 * until Tick runs it.
 */
#include "engine/services/RecordingAnalytics.h"

#include <cstdio>

namespace engine {

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

namespace {
// The text starts with a space so that it can follow the event name directly: a level of 3 and a
// mode of "hard" give ` level=3, mode="hard"`. No parameters give an empty string.
std::string Describe(const std::vector<AnalyticsParameter>& parameters) {
    std::string text;
    for (const auto& p : parameters) {
        text += text.empty() ? " " : ", ";
        text += p.name + "=";
        if (const auto* s = std::get_if<std::string>(&p.value)) {
            text += "\"" + *s + "\"";
        } else if (const auto* i = std::get_if<long long>(&p.value)) {
            text += std::to_string(*i);
        } else {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10g", std::get<double>(p.value));
            text += buf;
        }
    }
    return text;
}
} // namespace

void RecordingAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++checks_;
    // Copied now, so changing dependencyStatus before the next Tick does not alter the answer to
    // this request.
    const DependencyStatus status = dependencyStatus;
    deferred_.Post(0.0, [done = std::move(done), status] {
        if (done)
            done(status);
    });
}

void RecordingAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    log.Write(std::string("analytics collection ") + (enabled ? "on" : "off"));
}

void RecordingAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void RecordingAnalytics::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParameter>& parameters) {
    events_.push_back({name, parameters});
    log.Write("analytics event " + name + Describe(parameters));
}

std::vector<RecordingAnalytics::Entry> RecordingAnalytics::EventsNamed(const std::string& name) const {
    std::vector<Entry> out;
    for (const auto& e : events_)
        if (e.name == name)
            out.push_back(e);
    return out;
}

} // namespace engine
