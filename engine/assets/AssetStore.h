#pragma once

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetKind.h"
#include "engine/core/EngineSystem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class TemplateReadAhead;

// The current engine's cache of loaded assets, keyed by resource path and type. It lives as long
// as its engine, so templates die before the objects they hold; Resources is its static front.
class AssetStore final : public EngineSystem {
public:
    AssetStore();
    ~AssetStore() override;

    // The store of the current engine (added on first use); nullptr without an engine.
    static AssetStore* Current();

    // The cached or freshly loaded asset at `path`, or nullptr after logging why (missing,
    // refused, malformed). A path being loaded that is asked for again is a circular reference.
    std::shared_ptr<void> Load(const AssetKind& kind, std::string_view path, bool logMissing = true);
    // Every asset of the kind under `folder` (recursively), sorted by name then path; bad files are
    // logged and skipped.
    std::vector<std::pair<std::string, std::shared_ptr<void>>> LoadAll(const AssetKind& kind,
                                                                       std::string_view folder);
    // Drops `asset` from the cache; false when it was not cached.
    bool Unload(const void* asset);
    // Drops every cached asset that nothing else holds; returns how many went.
    int UnloadUnused();
    // The resource path `asset` was loaded from, or empty.
    std::string PathOf(const void* asset) const;
    // Number of cached assets.
    size_t size() const { return cache_.size(); }
    // Starts reading and parsing, on worker threads, the templates `document` names, so that their
    // loads find them parsed (a scene's templates, while the scene is built).
    void ReadAheadTemplatesNamedIn(const nlohmann::json& document);
    // The document of template `file` read ahead from the same bytes, or nullopt; rethrows the
    // parse error it met.
    std::optional<nlohmann::json> TakeReadAhead(const AssetFile& file);
    // Starts reading and parsing scene `name` on worker threads (then the templates it names).
    void ReadAheadScene(const std::string& name);
    // The document of scene `name` read ahead from `file` with the same bytes, or nullopt;
    // rethrows the parse error it met.
    std::optional<nlohmann::json> TakeReadAheadScene(const std::string& name,
                                                     const std::filesystem::path& file,
                                                     std::string_view bytes, const std::string& displayName);
    // Drops everything.
    void Clear();
    void Shutdown() override { Clear(); }

private:
    using Key = std::pair<std::string, std::type_index>;
    // The canonical assets root, made once per root rather than once per lookup.
    const std::filesystem::path& CanonicalRoot();
    // The read-ahead workers (made on first use) and the canonical root in `root`; nullptr when
    // the root cannot be read.
    TemplateReadAhead* ReadAhead(std::filesystem::path& root);

    std::map<Key, std::shared_ptr<void>> cache_;
    std::filesystem::path root_;          // the root canonicalRoot_ was made from
    std::filesystem::path canonicalRoot_; // empty until made
    std::set<Key> loading_;
    std::unique_ptr<TemplateReadAhead> readAhead_;
};

} // namespace engine
