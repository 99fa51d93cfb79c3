#pragma once

#include "engine/assets/Asset.h"

#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The data asset "KXServiceSettings": addresses and keys of the outside services, kept out of the
// code so each build can point elsewhere. Applied to the static settings of the managers.
class KXServiceSettings : public engine::Asset {
public:
    // Base address of the analytics backend, ending in "/v" (the API version follows).
    std::string analyticsUrlProd;
    // A local development backend, also ending in "/v".
    std::string analyticsUrlDev;
    // The privacy-policy page.
    std::string dataPrivacyUrl;
    // The attribution service's API key.
    std::string tenjinApiKey;

    // Loads "KXServiceSettings" (when it exists) into RequestManager::URL_PROD and URL_DEV,
    // AdsManager::DATA_PRIVACY_URL and TenjinManager::API_KEY; empty fields change nothing.
    static void Apply();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
