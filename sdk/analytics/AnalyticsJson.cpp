/*
 * Converts the analytics records into one JSON tree, from the app record down through its session
 * to the levels, games and ads. The ToJson overloads call each other for nested records, and the
 * List helpers apply them to vectors. The tree is an ordered_json, so the order of the assignments
 * is the order of the keys in the output; moving a line changes the document. Absent optionals and
 * null pointers are written as null with their key kept, so each record type has the same keys
 * whatever its content.
 */
#include "sdk/analytics/AnalyticsJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Karvex::Corevane {

namespace {

using Json = nlohmann::ordered_json;

// Only an absent value becomes null; an empty string that is present stays an empty string, so the
// two can be told apart in the document.
Json Text(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// A float written with the shortest digits that read back as the same float (0.00012, not
// 0.000119999997), as the backend's other clients send it.
Json Float(float value) {
    // JSON has no notation for infinity or NaN, so both are written as null.
    if (!std::isfinite(value))
        return nullptr;
    // The shortest form of a float takes far fewer than 32 characters, which leaves room for the
    // terminator that strtod needs and to_chars does not write.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return static_cast<double>(value);
    *end = '\0';
    // Going through text picks the double nearest to the short decimal. For 0.1f the text is "0.1"
    // and the result prints as 0.1, while a direct cast to double would print 0.10000000149011612.
    return std::strtod(buf, nullptr);
}

// Starts from an explicit array so that an empty vector gives [] and not null, which is what a
// default Json would be.
template <class T> Json List(const std::vector<T>& items) {
    Json out = Json::array();
    for (const auto& item : items)
        out.push_back(AnalyticsJson::ToJson(item));
    return out;
}

// Chosen over the overload above for vectors of shared pointers. A null item still takes its slot
// as null, so array length and positions match the vector.
template <class T> Json List(const std::vector<std::shared_ptr<T>>& items) {
    Json out = Json::array();
    for (const auto& item : items)
        out.push_back(item ? AnalyticsJson::ToJson(*item) : Json(nullptr));
    return out;
}

} // namespace

const char* AnalyticsJson::ToString(AnalyticsManager::LevelStatus status) {
    switch (status) {
    case AnalyticsManager::LevelStatus::START:
        return "START";
    case AnalyticsManager::LevelStatus::PAUSE:
        return "PAUSE";
    case AnalyticsManager::LevelStatus::UNPAUSE:
        return "UNPAUSE";
    case AnalyticsManager::LevelStatus::WIN:
        return "WIN";
    case AnalyticsManager::LevelStatus::LOSE:
        return "LOSE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it is
    // reported as START.
    return "START";
}

Json AnalyticsJson::ToJson(const AnalyticsManager::GameData& g) {
    Json j = Json::object();
    j["level"] = g.level;
    j["data"] = g.data;
    j["status"] = ToString(g.status);
    j["playtime"] = g.playtime;
    return j;
}

Json AnalyticsJson::ToJson(const AnalyticsManager::AdData& a) {
    Json j = Json::object();
    // Revenue per ad can be a tiny fraction, so it goes through Float to keep its digits short.
    j["revenue"] = Float(a.revenue);
    j["country_code"] = Text(a.country_code);
    j["currency"] = Text(a.currency);
    j["network_name"] = Text(a.network_name);
    j["ad_unit_id"] = Text(a.ad_unit_id);
    j["network_placement"] = Text(a.network_placement);
    j["placement"] = Text(a.placement);
    j["creative_id"] = Text(a.creative_id);
    return j;
}

Json AnalyticsJson::ToJson(const AnalyticsManager::TenjinData& t) {
    Json j = Json::object();
    j["is_init"] = t.is_init;
    j["advertising_id"] = Text(t.advertising_id);
    j["ad_network"] = Text(t.ad_network);
    j["campaign_id"] = Text(t.campaign_id);
    j["campaign_name"] = Text(t.campaign_name);
    j["site_id"] = Text(t.site_id);
    j["referrer"] = Text(t.referrer);
    j["deferred_deeplink_url"] = Text(t.deferred_deeplink_url);
    j["clicked_tenjin_link"] = t.clicked_tenjin_link;
    j["is_first_session"] = t.is_first_session;
    return j;
}

Json AnalyticsJson::ToJson(const AnalyticsManager::SessionData& s) {
    // The nested parts are built first and moved into place further down; the position of a key
    // depends on the assignment to `j`, not on when its part was built.
    Json levels = Json::object();
    levels["nb_start"] = s.levelsData.nb_start;
    levels["nb_pause"] = s.levelsData.nb_pause;
    levels["nb_unpause"] = s.levelsData.nb_unpause;
    levels["nb_win"] = s.levelsData.nb_win;
    levels["nb_lose"] = s.levelsData.nb_lose;
    levels["levels"] = List(s.levelsData.levels);

    // Made an object up front so that a session without events gives {} instead of null.
    Json events = Json::object();
    for (const auto& [key, count] : s.events)
        events[key] = count;
    Json custom = Json::array();
    // A braced list of pairs that each begin with a string is read by the library as an object, so
    // each entry becomes {"key": ..., "value": ...} and not a nested array.
    for (const auto& c : s.customEvents)
        custom.push_back(Json{{"key", c.key}, {"value", c.value}});

    Json j = Json::object();
    j["key"] = s.key;
    j["session_key"] = s.session_key;
    j["is_first"] = s.is_first;
    j["is_consent_flow_shown"] = s.is_consent_flow_shown;
    j["consent_flow_status"] = s.consent_flow_status;
    j["levelsData"] = std::move(levels);
    j["nb_start"] = s.nb_start;
    j["nb_win"] = s.nb_win;
    j["nb_lose"] = s.nb_lose;
    j["nb_pause"] = s.nb_pause;
    j["nb_unpause"] = s.nb_unpause;
    j["playtime"] = s.playtime;
    j["time_load"] = s.time_load;
    j["time_no_ads"] = s.time_no_ads;
    j["time_ads"] = s.time_ads;
    j["fps"] = s.fps;
    j["fps_no_ads"] = s.fps_no_ads;
    j["fps_ads"] = s.fps_ads;
    j["app_tracking_status"] = Text(s.app_tracking_status);
    j["push_notif_status"] = Text(s.push_notif_status);
    // The parentheses of Json(nullptr) give both branches the same type, and a session without
    // Tenjin data keeps its key with a null value.
    j["tenjin"] = s.tenjin ? ToJson(*s.tenjin) : Json(nullptr);
    j["bundleID"] = s.bundleID;
    j["mmp"] = s.mmp;
    j["mediation"] = s.mediation;
    j["installerName"] = s.installerName;
    j["subplatform"] = s.subplatform;
    j["events"] = std::move(events);
    j["customEvents"] = std::move(custom);
    j["games"] = List(s.games);
    // Uses the library's own conversion, where the ad and game lists around it go through List and
    // the ToJson overloads.
    j["inApps"] = Json(s.inApps);
    j["ads_interstitial"] = List(s.ads_interstitial);
    j["ads_rewarded"] = List(s.ads_rewarded);
    j["ads_banner"] = List(s.ads_banner);
    j["ads_inapp"] = List(s.ads_inapp);
    return j;
}

Json AnalyticsJson::ToJson(const AnalyticsManager::AppData& a) {
    Json j = Json::object();
    j["device_key"] = a.device_key;
    j["device_platform"] = a.device_platform;
    j["device_advertising_id"] = a.device_advertising_id;
    j["device_model"] = a.device_model;
    j["device_os_version"] = a.device_os_version;
    j["device_memory_size"] = a.device_memory_size;
    j["device_processor_count"] = a.device_processor_count;
    j["device_processor_frequency"] = a.device_processor_frequency;
    j["device_processor_type"] = a.device_processor_type;
    j["game_key"] = a.game_key;
    j["game_version"] = a.game_version;
    j["game_ab_testing"] = a.game_ab_testing;
    j["sdk_version"] = a.sdk_version;
    // An app record may exist before it has a session; the device and game fields are still
    // written.
    j["session"] = a.session ? ToJson(*a.session) : Json(nullptr);
    return j;
}

} // namespace Karvex::Corevane
