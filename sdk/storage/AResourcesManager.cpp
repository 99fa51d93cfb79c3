/*
 * Forwards asset unloading to the engine and prints loader lines when the SDK configuration asks
 * for them.
 */
#include "sdk/storage/AResourcesManager.h"

#include "engine/core/Log.h"
#include "sdk/core/KXManager.h"

namespace Karvex {

void AResourcesManager::UnloadUnusedAssets() {
    engine::Resources::UnloadUnusedAssets();
}

void AResourcesManager::DebugCheckNbResources(const std::string& /*path*/, int /*nb*/) {}

void AResourcesManager::DebugLog(const std::string& message) {
    using namespace Corevane;
    KXManager* kx = KXManager::instance.Get();
    // Without a manager or a configuration the line is dropped, so loading works before KXManager
    // exists.
    if (kx && kx->kxConfig && HasCategory(kx->kxConfig->activeLogs, KXLogCategories::CVResourceLoad))
        engine::Log::Info("[Corevane - Ressource Loader] " + message);
}

} // namespace Karvex
