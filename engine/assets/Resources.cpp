#include "engine/assets/Resources.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <cstdlib>
#include <memory>
#include <set>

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

namespace {

// The broken pictures and sounds this engine has reported: a corrupt file that many fields name is
// one error, at the first of them.
class ReportedBrokenAssets final : public EngineSystem {
public:
    bool First(const std::string& reason) { return reasons_.insert(reason).second; }

private:
    std::set<std::string> reasons_;
};

bool FirstReportOf(const std::string& reason) {
    Engine* engine = Engine::Current();
    if (!engine)
        return true;
    auto* reported = engine->GetSystem<ReportedBrokenAssets>();
    if (!reported)
        reported = engine->AddSystem(std::make_unique<ReportedBrokenAssets>());
    return reported->First(reason);
}

} // namespace

void ReportUnloadedReference(const std::string& path, const std::string& typeName,
                             const AssetLoadFailure& failure, bool emptyWhenBroken, JsonReader& reader) {
    const std::string problem = "cannot load " + typeName + " '" + path + "': " + failure.reason;
    if (!failure.found || !emptyWhenBroken)
        reader.Fail(problem);
    // A broken picture or sound costs its field, not the scene that names it.
    if (FirstReportOf(failure.reason))
        Log::Error("Resources: " + AssetPaths::Printable(reader.Location() + ": " + problem) +
                   "; left empty, as is every other field naming it");
}

bool Resources::ExistsImpl(const AssetKind& kind, std::string_view path) {
    try {
        return AssetPaths::Find(Root(), path, kind.extensions).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace engine
