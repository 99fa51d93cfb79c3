#pragma once

#include "sdk/analytics/AnalyticsManager.h"

#include <nlohmann/json.hpp>

namespace Karvex::Corevane {

// The session document's JSON form: members in declaration order, none as null, statuses by name.
class AnalyticsJson {
public:
    static nlohmann::ordered_json ToJson(const AnalyticsManager::AppData& app);
    static nlohmann::ordered_json ToJson(const AnalyticsManager::SessionData& session);
    static nlohmann::ordered_json ToJson(const AnalyticsManager::GameData& game);
    static nlohmann::ordered_json ToJson(const AnalyticsManager::AdData& ad);
    static nlohmann::ordered_json ToJson(const AnalyticsManager::TenjinData& tenjin);
    // The status's name ("WIN").
    static const char* ToString(AnalyticsManager::LevelStatus status);
};

} // namespace Karvex::Corevane
