#include "engine/assets/Resources.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <cstdlib>

namespace engine {

namespace {
std::filesystem::path& RootSetting() {
    static std::filesystem::path root;
    return root;
}
} // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootSetting() = root;
}

std::filesystem::path Resources::Root() {
    if (!RootSetting().empty())
        return RootSetting();
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env && *env)
        return env;
    return "assets";
}

void Resources::Install(Engine& engine) {
    if (!engine.GetSystem<AssetStore>())
        engine.AddSystem(std::make_unique<AssetStore>());
    SceneManager::SetSceneLoader(&SceneFile::LoadInto);
}

void Resources::ReadAheadScene(const std::string& name) {
    if (AssetStore* store = Store())
        store->ReadAheadScene(name);
}

int Resources::UnloadUnusedAssets() {
    AssetStore* store = Store();
    return store ? store->UnloadUnused() : 0;
}

std::shared_ptr<void> Resources::NoEngine() {
    Log::Error("Resources: no engine is running, nothing can be loaded");
    return nullptr;
}

bool Resources::ExistsImpl(const AssetKind& kind, std::string_view path) {
    try {
        return AssetPaths::Find(Root(), path, kind.extensions).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace engine
