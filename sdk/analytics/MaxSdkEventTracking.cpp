/*
 * Turns game happenings into named text events and hands them to the mediation service of the
 * running engine. The level and resource senders build a string map and, like the header's
 * one-line senders, go through SendMaxEvent, the one place that looks up the engine. Nothing is
 * kept between calls, so an event sent while no engine exists is logged and lost, not queued.
 */
#include "sdk/analytics/MaxSdkEventTracking.h"

#include "engine/core/Log.h"
#include "engine/services/AppServices.h"

namespace Karvex::Corevane {

void MaxSdkEventTracking::SendMaxEvent(const std::string& name,
                                       const std::optional<std::map<std::string, std::string>>& data) {
    engine::AppServices* services = engine::AppServices::Current();
    if (!services) {
        engine::Log::Warning("[Corevane] event " + name + " dropped: no engine");
        return;
    }
    services->mediation().TrackEvent(name, data);
}

void MaxSdkEventTracking::SendMaxEventLevelStart(int level) {
    SendMaxEvent("level_start", std::map<std::string, std::string>{{"value", std::to_string(level)}});
}

void MaxSdkEventTracking::SendMaxEventLevelFinished(int level) {
    SendMaxEvent("level_complete", std::map<std::string, std::string>{{"value", std::to_string(level)}});
}

void MaxSdkEventTracking::SendMaxEventVirtualResource(int value, VirtualResourceType resourceType) {
    std::map<std::string, std::string> data{{"value", std::to_string(value)}};
    // NONE leaves the key out altogether: (5, COINS) sends value "5" and resource_type "COINS",
    // while (5) sends value "5" alone.
    if (resourceType != VirtualResourceType::NONE)
        data["resource_type"] = ToString(resourceType);
    SendMaxEvent("virtual_resource_transaction", data);
}

const char* MaxSdkEventTracking::ToString(VirtualResourceType type) {
    switch (type) {
    case VirtualResourceType::NONE:
        return "NONE";
    case VirtualResourceType::COINS:
        return "COINS";
    case VirtualResourceType::GEMS:
        return "GEMS";
    case VirtualResourceType::ENERGY:
        return "ENERGY";
    case VirtualResourceType::HEARTS:
        return "HEARTS";
    case VirtualResourceType::XP:
        return "XP";
    case VirtualResourceType::TOKENS:
        return "TOKENS";
    case VirtualResourceType::KEYS:
        return "KEYS";
    case VirtualResourceType::MATERIALS:
        return "MATERIALS";
    case VirtualResourceType::TICKETS:
        return "TICKETS";
    case VirtualResourceType::OTHER:
        return "OTHER";
    }
    // Reached only by a number outside the enum, such as a cast 11. With no default in the switch,
    // compilers can still warn about an unhandled enumerator.
    return "OTHER";
}

} // namespace Karvex::Corevane
