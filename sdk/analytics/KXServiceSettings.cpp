/*
 * Copies service addresses and keys from a data asset into static settings of the managers, so
 * code that reads those settings after Apply gets the asset's values.
 */
#include "sdk/analytics/KXServiceSettings.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/analytics/RequestManager.h"
#include "sdk/attribution/TenjinManager.h"

namespace Karvex::Corevane {

namespace {
// An empty field means "keep the present value", so an asset may fill in just some of the
// settings.
void Set(std::string& target, const std::string& value) {
    if (!value.empty())
        target = value;
}
} // namespace

void KXServiceSettings::Apply() {
    // The asset is optional: when it is absent or does not load, the settings keep the values they
    // had.
    if (!engine::Resources::Exists<KXServiceSettings>("KXServiceSettings"))
        return;
    const auto settings = engine::Resources::Load<KXServiceSettings>("KXServiceSettings");
    if (!settings)
        return;
    Set(RequestManager::URL_PROD, settings->analyticsUrlProd);
    Set(RequestManager::URL_DEV, settings->analyticsUrlDev);
    Set(AdsManager::DATA_PRIVACY_URL, settings->dataPrivacyUrl);
    Set(TenjinManager::API_KEY, settings->tenjinApiKey);
}

void KXServiceSettings::Register(engine::TypeRegistry& r) {
    r.Record<KXServiceSettings>("KXServiceSettings")
        .Field("analyticsUrlProd", &KXServiceSettings::analyticsUrlProd)
        .Field("analyticsUrlDev", &KXServiceSettings::analyticsUrlDev)
        .Field("dataPrivacyUrl", &KXServiceSettings::dataPrivacyUrl)
        .Field("tenjinApiKey", &KXServiceSettings::tenjinApiKey);
}

} // namespace Karvex::Corevane
