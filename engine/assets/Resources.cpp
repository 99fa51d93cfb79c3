/*
 * Connects resource paths to the current engine's AssetStore and decides where the assets root
 * lies. Install must run before scenes can be loaded by name, as it adds the store and sets the
 * scene loader. Calls made without a store do nothing or log an error, and failed field assets are
 * either fatal to their document or logged.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonReader.h"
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
    // The root is worked out on each call: SetRoot wins, then the environment variable, where an
    // empty value counts as unset, then "assets" relative to the working directory.
    if (!RootSetting().empty())
        return RootSetting();
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env && *env)
        return env;
    return "assets";
}

void Resources::Install(Engine& engine) {
    // An existing store is kept, so a repeated call does not lose the assets it has cached.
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

void ReportUnloadedReference(const std::string& path, const std::string& typeName,
                             const AssetLoadFailure& failure, bool emptyWhenBroken, JsonReader& reader) {
    const std::string problem = "cannot load " + typeName + " '" + path + "': " + failure.reason;
    // Only a file that was found but is broken, of a kind that allows an empty field, gets past
    // this test. A missing picture still fails the document, and so does a corrupt prefab if its
    // kind does not set emptyWhenBroken.
    if (!failure.found || !emptyWhenBroken)
        reader.Fail(problem);
    // A broken picture or sound costs its field, not the scene that names it; a corrupt file that
    // many fields name is one error, at the first of them.
    if (!failure.reportedBefore)
        Log::Error("Resources: " + AssetPaths::Printable(reader.Location() + ": " + problem) +
                   "; left empty, as is every other field naming it");
}

// A path that makes the lookup throw counts as not existing, so callers need no handler of their
// own.
bool Resources::ExistsImpl(const AssetKind& kind, std::string_view path) {
    try {
        return AssetPaths::Find(Root(), path, kind.extensions).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace engine
